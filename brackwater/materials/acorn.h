#pragma once

#include "framework/registration.h"
#include "player/drop_event.h"

#include <corvane/core/object_ptr.h>

namespace phy {
class RigidBody;
}

// The squirrel blockade's acorn. While the blockade keeps it in play it spins on the spot,
// slowing down, and never sinks below MinY; it remembers which player holds it.
class Acorn : public core::Component {
    RTTI_DECLARE_TYPE(Acorn)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void update() override;
    void on_drop(const DropEvent& event);

    float mMinY = 1.0f;           // lowest height of the object while in play
    core::ObjectPtr holder;       // the player holding it; set by the pick sensor
    phy::RigidBody* rigid_body = nullptr;
    float spin_duration = 10.0f;  // seconds over which the spin slows; set by the blockade
    bool in_play = false;         // set and cleared by the blockade
    float spin_time = 0.0f;       // since it was put into play
};
