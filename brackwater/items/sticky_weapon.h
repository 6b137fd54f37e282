#pragma once

#include "framework/resource_types.h"
#include "items/single_use_weapon.h"

namespace collision {
class CollisionStarted;
}

// Once let go of, turns into a sticky field where it first touches anything.
class StickyWeapon : public SingleUseWeapon {
    RTTI_DECLARE_TYPE(StickyWeapon)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void on_collision_started(const collision::CollisionStarted& event);

    resource::Interface<core::Archetype> mStickyField; // the field it leaves behind
};
