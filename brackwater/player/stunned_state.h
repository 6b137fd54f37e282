#pragma once

#include "framework/random_sound.h"
#include "framework/registration.h"
#include "player/player_look.h"

class FreeMovementState;
class PlayerProperties;

// A knocked-back player: for a fixed 1.4 s it cannot move or act, is invulnerable, plays its
// knockback look and a hurt sound, flickers grey and brakes at once. Leaving starts the
// flashing, which keeps it invulnerable a while longer.
class StunnedState : public SM::State {
    RTTI_DECLARE_TYPE(StunnedState)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void enter() override;
    void update() override;
    void exit() override;

    float stun_timer = 0.0f;
    float mAnimSpeed = 50.0f;
    float saved_anim_speed = 1.0f;
    audio::SoundList mHurtSounds; // one plays at each stun
    float saved_braking_delay = 0.0f; // the free movement's mTimeToStartBraking
    float stun_duration = 1.4f;       // seconds; fixed, not a property
    float mAfterStunInvulTime = 1.0f; // seconds of flashing after the stun
    float mFlickerFrequency = 3.0f;   // grey pulses per second; the flashing runs at half
    AnimationComp* animation = nullptr;
    PlayerProperties* properties = nullptr;
    AnimationRef knockback_animation;
    ModelRef knockback_model;

private:
    FreeMovementState* free_movement = nullptr;
};
