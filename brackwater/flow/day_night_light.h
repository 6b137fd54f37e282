#pragma once

#include "framework/registration.h"

#include <corvane/audio/sound_data.h>

#include <lintel/math/color.h>

#include <glm/vec3.hpp>

#include <array>
#include <chrono>

class Light;

// Turns a match into one day: moves its light's object along an arc up to noon and down
// again, blends the light's colours from dawn through five key colours, keeps a directional
// light aimed at a focus point and plays cues near the end of the match.
class DayNightLight : public core::Component {
    RTTI_DECLARE_TYPE(DayNightLight)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // The light's colours at one point of the day, and the sound of the stretch toward it.
    struct KeyPoint : property::Serializable {
        PROPERTY_DECLARE_SERIALIZABLE()

    public:
        math::Color mDiffuse;  // red, green and blue are used
        math::Color mSpecular; // red, green and blue are used
        audio::SoundData mSound;
    };

    static constexpr std::size_t KEY_POINT_COUNT = 5;
    // The light type that is aimed at the focus.
    static constexpr int AIMED_LIGHT_TYPE = 1;
    // The arc never takes its exact midpoint: it jumps from 0.499 to 0.501 of the way.
    static constexpr float BEFORE_NOON = 0.499f;
    static constexpr float AFTER_NOON = 0.501f;
    // The ending cue comes at least this long after the close-to-end cue.
    static constexpr float MIN_CUE_GAP = 1.0f;

    void initialize() override;
    void update() override;

    // Resets the light and queues one whole day.
    void start_cycle();
    // Back to the start position and Dawn's colours; the cycle under way stops.
    void reset();

    KeyPoint mDawn; // its Sound is never played
    std::array<KeyPoint, KEY_POINT_COUNT> mKeyPoints{};
    float mNoonHeight = 60.0f;
    float mXMovement = 80.0f;
    float mZMovement = 80.0f;
    glm::vec3 mFocus{0.0f};
    std::chrono::duration<float> mMatchDuration{501.0f};
    std::chrono::duration<float> mMatchCloseToEndRemainingTime{30.0f};
    std::chrono::duration<float> mMatchEndingRemainingTime{10.0f};
    audio::SoundData mMatchCloseToEndSound; // naming no sound, neither cue plays
    audio::SoundData mMatchEndingSound;
    bool mStartCycleOnInitialize = true;

    glm::vec3 start_position{0.0f}; // where every cycle begins
    Light* light = nullptr;

private:
    void play(const audio::SoundData& sound);
};

// The direction from a light at `position` to `focus`, or `current` when the two coincide
// (there is no direction to aim along then).
glm::vec3 aimed_direction(const glm::vec3& position, const glm::vec3& focus, const glm::vec3& current);
