#pragma once

#include "items/single_use_weapon.h"

namespace collision {
class CollisionStarted;
}

// Once let go of, knocks back every player it touches and freezes the player's controls for
// a moment. It is never used up.
class Bumper : public SingleUseWeapon {
    RTTI_DECLARE_TYPE(Bumper)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // How long a bumped player's controls stay frozen.
    static constexpr float FREEZE_SECONDS = 0.05f;

    void initialize() override;
    void on_collision_started(const collision::CollisionStarted& event);

    float mKnockbackForce = 40.0f;
};
