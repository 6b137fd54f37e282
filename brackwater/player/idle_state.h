#pragma once

#include "framework/registration.h"
#include "player/player_look.h"

// The player stands, with or without something in its hands.
class IdleState : public SM::State {
    RTTI_DECLARE_TYPE(IdleState)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void enter() override;
    // Starts walking on any movement input; otherwise follows the carrying flag's look.
    void update() override;
    void exit() override;

    float mAnimSpeed = 50.0f;
    float saved_anim_speed = 1.0f;
    bool showing_carry = false; // the carrying flag this state saw last
    AnimationComp* animation = nullptr;
    AnimationRef idle_animation;
    ModelRef idle_model;
    AnimationRef idle_carry_animation;
    ModelRef idle_carry_model;

private:
    void show(bool carrying);
};
