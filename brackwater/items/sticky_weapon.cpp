/*
 * Replaces an armed weapon with a sticky field archetype at its world position on its first
 * collision, then destroys the weapon's object.
 */
#include "items/sticky_weapon.h"

#include <corvane/collision/collision_event.h>
#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>
#include <corvane/space/space.h>

RTTI_DEFINE_TYPE(StickyWeapon, SingleUseWeapon);
PROPERTY_REGISTER(StickyWeapon)
{
    property::add_property(StickyWeapon::PROPERTIES, "mStickyField", &StickyWeapon::mStickyField);
}

void StickyWeapon::initialize()
{
    SingleUseWeapon::initialize();
    // The base initialize must run first so that drops still arm the weapon.
    owner().event_handler().register_handler(&StickyWeapon::on_collision_started, this);
}

void StickyWeapon::on_collision_started(const collision::CollisionStarted&)
{
    // Once only: the weapon's object is on its way out after its first armed contact.
    if (!active || owner().is_destroying())
        return;
    space().add_object_from_archetype(mStickyField, owner().world_transform().position);
    owner().destroy();
}
