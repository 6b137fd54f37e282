#pragma once

#include "framework/registration.h"

#include <corvane/audio/sound_data.h>

#include <vector>

// Tries out sounds and pausing from the keyboard: its sounds play at initialize; P plays one
// of them at random (only when not already playing while Num Lock is on), Space plays the
// object's simple sound (the same way with Caps Lock), S stops it, and Enter pauses and
// resumes the space.
class OssarinTestComponent : public core::Component {
    RTTI_DECLARE_TYPE(OssarinTestComponent)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr unsigned RANDOM_SOUND_KEY = 80; // P
    static constexpr unsigned SIMPLE_SOUND_KEY = 32; // Space
    static constexpr unsigned STOP_KEY = 83;         // S
    static constexpr unsigned PAUSE_KEY = 13;        // Enter

    void initialize() override;
    void update() override;
    void paused_update() override;

    std::vector<audio::SoundData> mSounds;

private:
    void play_random_sound();
    void play_simple_sound();
    void toggle_pause_on_key();
};
