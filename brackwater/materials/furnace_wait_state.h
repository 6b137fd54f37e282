#pragma once

#include "framework/registration.h"

#include <corvane/collision/collision_event.h>

// The furnace is free: a material of its input type that touches it after the acceptance
// delay is taken and cooked.
class FurnaceWaitState : public SM::State {
    RTTI_DECLARE_TYPE(FurnaceWaitState)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void enter() override;
    void exit() override;

    // Acts whatever the current state: a busy furnace refuses the material anyway.
    void on_collision_started(const collision::CollisionStarted& event);

    // Seconds in this state before a material is taken, also right after a product left.
    float accept_delay = 1.0f;
};
