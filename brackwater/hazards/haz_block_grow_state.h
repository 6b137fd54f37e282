#pragma once

#include "framework/registration.h"

// The wall grows from the start location to the target while the stampede runs along it.
class HazBlockGrowState : public SM::State {
    RTTI_DECLARE_TYPE(HazBlockGrowState)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void enter() override;
    void update() override;
    void exit() override;
};
