#pragma once

#include "hazards/trebuchet_state.h"

#include <corvane/audio/sound_data.h>

#include <chrono>

namespace audio {
class PlayingSound;
}

// The trebuchet turns to the next building over RotateDuration (at once when that is shorter
// than a frame), then locks facing it. With no building to turn to, it stays here.
class Rotating : public TrebuchetState {
    RTTI_DECLARE_TYPE(Rotating)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void enter() override { turn_to_next_target(); }
    void exit() override;

    void turn_to_next_target();

    std::chrono::duration<float> mRotateDuration{30.0f};
    audio::SoundData mRotateStartSound;
    audio::SoundData mRotateLoopSound; // loops through the turn
    audio::PlayingSound* loop_sound = nullptr;
};
