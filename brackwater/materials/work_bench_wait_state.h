#pragma once

#include "framework/registration.h"

#include <corvane/collision/collision_event.h>

// The free workbench: a touching material of its input type, brought by a player, is
// taken and starts the mini-game.
class WorkBenchWaitState : public SM::State {
    RTTI_DECLARE_TYPE(WorkBenchWaitState)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    // Acts whatever the current state: a busy machine refuses the material anyway.
    void on_collision_started(const collision::CollisionStarted& event);
};
