#pragma once

#include "framework/registration.h"
#include "player/player_look.h"

#include <cstdint>

// The player walks with something in its hands: slower (unless it runs), with its own dust
// puffs from RunningAnim's emitter.
class CarryingObjectState : public SM::State {
    RTTI_DECLARE_TYPE(CarryingObjectState)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void enter() override;
    void update() override;
    void exit() override;

    float mReductorMultiplicator = 1.0f; // walking-speed multiplier while carrying
    std::uint64_t mEmitParticles = 5;    // per dust puff
    float mEmitTime = 0.14f;             // seconds between puffs at walking top speed
    float mEmitTimeWalk = 0.32f;         // seconds between puffs when standing still
    float mAnimSpeed = 50.0f;
    float saved_anim_speed = 1.0f;
    float emit_timer = 0.0f;
    AnimationComp* animation = nullptr;
    AnimationRef walk_carry_animation;
    ModelRef walk_carry_model;
};
