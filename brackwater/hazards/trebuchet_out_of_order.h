#pragma once

#include "hazards/trebuchet_state.h"

// The trebuchet is out of order for what is left of its lock on the building, then turns on.
class OutOfOrder : public TrebuchetState {
    RTTI_DECLARE_TYPE(OutOfOrder)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void update() override;

    float remaining = 0.0f; // seconds, written by Locked and Shooting before they switch here
};
