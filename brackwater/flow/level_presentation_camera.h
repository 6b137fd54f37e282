#pragma once

#include "framework/registration.h"

#include <corvane/core/object_ptr.h>

#include <lintel/math/transform.h>

#include <glm/vec3.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

namespace interpolation {
class ActionQueue;
}

// Opens a play level from the camera object: parks the players, flies the camera through its
// interest points (skippable), brings the players back, counts down 3, 2, 1, "go" and starts
// the round.
class LevelPresentationCamera : public core::Component {
    RTTI_DECLARE_TYPE(LevelPresentationCamera)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // One camera stop of the flight.
    struct InterestPoint : property::Serializable {
        PROPERTY_DECLARE_SERIALIZABLE()

    public:
        math::Transform mCamTransform; // its scale is not used
        std::chrono::duration<float> mTimeInterpolatingToThisPoint{0.0f};
        std::chrono::duration<float> mWaitUntilNextMovement{0.0f};
    };

    // Players beyond the first four tag-2 objects are neither parked nor released.
    static constexpr std::size_t MAX_PLAYERS = 4;
    static constexpr int PLAYER_TAG = 2;
    static constexpr int SKIP_BUTTON = 15;
    static constexpr unsigned SKIP_KEY = 13; // Enter
    static constexpr std::uint64_t CLOUD_PARTICLES = 20;
    inline static const glm::vec3 PARKING_SPOT{10000.0f, 10000.0f, 10000.0f};
    // The tutorial level's object: the round start tells it to begin, and the end of the
    // flight takes its pre-tutorial sign away.
    static constexpr const char* TUTORIAL_OBJECT_NAME = "TutorialStartEnd";

    void initialize() override;
    void update() override;

    void park_players();
    void start_presentation();
    void end_presentation();
    void restore_players();
    void start_round();

    std::array<core::ObjectPtr, MAX_PLAYERS> players;
    std::uint64_t player_count = 0;
    std::array<glm::vec3, MAX_PLAYERS> saved_positions{};
    std::vector<InterestPoint> mInterestPoints;
    std::chrono::duration<float> mWaitBeforeStart{0.0f};
    bool skippable_now = false; // the flight runs and may still be skipped
    bool mCanBeSkipped = true;
    core::ObjectPtr skip_hint; // made from "SkipSprite"

private:
    // The flight's camera travel to one pose on the two parallel queues.
    void queue_travel(interpolation::ActionQueue& position, interpolation::ActionQueue& rotation,
                      const InterestPoint& point);
    void start_countdown();
    void remove_pre_tutorial_sign();
};
