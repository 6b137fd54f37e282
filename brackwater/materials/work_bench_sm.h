#pragma once

#include "framework/registration.h"
#include "materials/transformer_sm.h"

// The machine of the button-mashing mini-game. Its states (WorkBenchWaitState,
// WorkBenchMiniGameState) come from level data; it has no properties of its own.
class WorkBenchSM : public TransformerSM {
    RTTI_DECLARE_TYPE(WorkBenchSM)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override { start_machine(); }
    void update() override { SM::StateMachineComp::update(); }
};
