#pragma once

#include "framework/registration.h"
#include "materials/transformer_sm.h"

// The machine without a mini-game: it takes a material of its input type, cooks it for
// BakingTime and keeps the product for BurnTime, until a player takes it or it burns. Its
// states (FurnaceWaitState, FurnaceCookState, FurnaceReadyState) come from level data.
class FurnaceSM : public TransformerSM {
    RTTI_DECLARE_TYPE(FurnaceSM)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override { start_machine(); }
    void update() override { SM::StateMachineComp::update(); }

    // The furnace a state runs in, or null.
    static FurnaceSM* of(const SM::State& state);

    float mBakingTime = 1.5f; // seconds of cooking
    float mBurnTime = 2.0f;   // seconds the product waits before it burns
    float mVacateTime = 1.0f; // kept for the data; nothing reads it
};
