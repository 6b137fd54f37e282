/*
 * Arms the weapon on any DropEvent its object receives; nothing here ever clears active again.
 */
#include "items/single_use_weapon.h"

#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>

RTTI_DEFINE_ABSTRACT_TYPE(SingleUseWeapon, core::Component);
PROPERTY_REGISTER(SingleUseWeapon) {}

void SingleUseWeapon::initialize()
{
    owner().event_handler().register_handler(&SingleUseWeapon::on_drop, this);
}

void SingleUseWeapon::on_drop(const DropEvent&)
{
    active = true;
}
