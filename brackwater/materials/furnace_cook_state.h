#pragma once

#include "framework/registration.h"

#include <corvane/audio/playing_sound.h>
#include <corvane/audio/sound_data.h>

// The furnace cooks its material, hidden, for BakingTime while the progress sprite fills;
// then the material takes the output type.
class FurnaceCookState : public SM::State {
    RTTI_DECLARE_TYPE(FurnaceCookState)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void enter() override;
    void update() override;
    void exit() override;

    audio::SoundData mCookingSound;             // made looping at initialize
    audio::PlayingSound* cooking_sound = nullptr; // null when it does not play
};
