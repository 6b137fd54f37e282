#pragma once

#include "framework/registration.h"

#include <lintel/math/color.h>

// A health component kept for its registered properties only: data cannot create it (its
// type record has no creator) and nothing reads it.
class Health : public core::Component {
    RTTI_DECLARE_TYPE(Health)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    int mHealthpoints = 0;
    float mYKnockImpulse = 0.0f;
    math::Color mHitColor;
    float mHitTime = 0.0f;
};
