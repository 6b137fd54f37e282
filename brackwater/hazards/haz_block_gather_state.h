#pragma once

#include "framework/registration.h"

// The squirrels gather at a start location, shown one by one over the gathering, while the
// acorn can still be moved; at the end the acorn is frozen where it is and becomes the target.
class HazBlockGatherState : public SM::State {
    RTTI_DECLARE_TYPE(HazBlockGatherState)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // Into the gathering, the squirrels chatter once more.
    static constexpr float CUE_FRACTION = 0.8f;

    void enter() override;
    void update() override;
    void exit() override;

    float mTimeUntilBlock = 0.0f; // seconds of gathering
    bool all_shown = false;
    bool cue_played = false;
};
