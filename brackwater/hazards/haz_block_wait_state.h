#pragma once

#include "framework/registration.h"

// The blockade waits: with its wall up, for the wall's standing time, then it shrinks the
// wall; without, for the drop time, then it shows the acorn and gathers the squirrels.
class HazBlockWaitState : public SM::State {
    RTTI_DECLARE_TYPE(HazBlockWaitState)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void update() override;
};
