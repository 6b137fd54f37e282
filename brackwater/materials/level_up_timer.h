#pragma once

#include "framework/registration.h"

// Steps the building on its object through every level on a fixed period, showing each look
// and its effects without recipes or victories, then starts again at level 0.
class LevelUpTimer : public core::Component {
    RTTI_DECLARE_TYPE(LevelUpTimer)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void update() override;

    float mPeriod = 4.0f; // seconds per level
    float elapsed = 0.0f;
};
