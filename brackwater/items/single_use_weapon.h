#pragma once

#include "framework/registration.h"
#include "player/drop_event.h"

// Base of the weapons that do nothing until a player who held them lets go: the first
// DropEvent arms them for good. Data cannot create it by itself.
class SingleUseWeapon : public core::Component {
    RTTI_DECLARE_TYPE(SingleUseWeapon)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void on_drop(const DropEvent& event);

    bool active = false; // let go of at least once
};
