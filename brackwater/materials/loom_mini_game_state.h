#pragma once

#include "framework/registration.h"

#include <corvane/audio/playing_sound.h>
#include <corvane/audio/sound_data.h>

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

// The loom's mini-game: the locked player turns the stick clockwise, quarter by quarter; each
// quarter adds AddValue while the progress drains every frame. A looping sound rises in pitch
// with the progress. At the target the product goes into the player's hands; an attack press
// destroys the material.
//
// The loom holds the player with the flags alone; it does not switch the player's state.
class LoomMiniGameState : public SM::State {
    RTTI_DECLARE_TYPE(LoomMiniGameState)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void enter() override;
    void update() override;
    void exit() override;

    // Whether the locked player's stick lies in the current sector.
    bool stick_in_sector() const;

    float mAddValue = 7.0f; // progress per quarter turn
    float decay = 1.0f;     // progress lost per frame; not serialised
    audio::SoundData mProgressSound;                // made looping at initialize
    audio::PlayingSound* progress_sound = nullptr; // null when it does not play
    float target = 100.0f; // not serialised
    float progress = 0.0f;
    float mMinPitch = 0.5f; // of the progress sound at progress 0
    float mMaxPitch = 2.0f; // at the target
    std::int32_t sector = 0; // index of the current direction
    std::vector<glm::vec2> directions;
};
