#pragma once

#include "framework/registration.h"

// The wall shrinks back to its start location; then the squirrels leave and the wall is gone.
class HazBlockShrinkState : public SM::State {
    RTTI_DECLARE_TYPE(HazBlockShrinkState)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void update() override;
    void exit() override;
};
