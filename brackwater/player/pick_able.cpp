#include "player/pick_able.h"

#include "player/player_pick_throw.h"
#include "player/player_properties.h"

#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>

RTTI_DEFINE_TYPE(PickAble, core::Component);
// No properties.
PROPERTY_REGISTER(PickAble) {}

void PickAble::initialize()
{
    event::EventHandler& handler = owner().event_handler();
    handler.register_handler(&PickAble::on_pick, this);
    handler.register_handler(&PickAble::on_drop, this);
}

void PickAble::on_pick(const PickEvent& event)
{
    Player_Pick_Throw* picker = event.picker;
    if (!picker || picker == holder || !picker->properties)
        return;
    // Whether the player may act was asked by the sensor before it offered the pick; a machine
    // handing its product to the player it holds locked must still reach the player's hands.
    if (picker->properties->carrying || picker->thrown_this_frame)
        return;
    // Hands that hold each other would let go of each other for ever.
    if (picker->is_held_by(owner()))
        return;
    // Delivered at once: the previous holder lets go, which clears holder through on_drop.
    if (holder_object)
        holder_object->event_handler().handle(DropEvent());
    holder = picker;
    holder_object = picker->owner().self();
    picker->pick(owner().self());
}

void PickAble::on_drop(const DropEvent&)
{
    holder = nullptr;
    holder_object = nullptr;
}
