#pragma once

#include "framework/registration.h"
#include "materials/transformer_sm.h"

// The machine of the stick-turning mini-game. Its states (LoomWaitState, LoomMiniGameState)
// come from level data; it has no properties of its own.
class LoomSM : public TransformerSM {
    RTTI_DECLARE_TYPE(LoomSM)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override { start_machine(); }
    void update() override { SM::StateMachineComp::update(); }
};
