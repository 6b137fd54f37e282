/*
 * Tracks the players a field slows in inside: a slow-down is added on collision start and removed
 * on collision end, so each player counts once per field. shutdown releases everyone still listed.
 */
#include "items/sticky_field.h"

#include "items/speed_slowdowns.h"

#include <corvane/collision/collision_event.h>
#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>

#include <algorithm>

RTTI_DEFINE_TYPE(StickyField, core::Component);
PROPERTY_REGISTER(StickyField)
{
    property::add_property(StickyField::PROPERTIES, "mSlow", &StickyField::mSlow);
}

void StickyField::initialize()
{
    event::EventHandler& handler = owner().event_handler();
    handler.register_handler(&StickyField::on_collision_started, this);
    handler.register_handler(&StickyField::on_collision_ended, this);
}

void StickyField::shutdown()
{
    for (const core::ObjectPtr& player : inside)
        speed_slowdowns::remove(player, this);
    inside.clear();
}

void StickyField::on_collision_started(const collision::CollisionStarted& event)
{
    const core::ObjectPtr player = event.other_object();
    if (std::find(inside.begin(), inside.end(), player) != inside.end())
        return;
    // Only objects that add accepts as players are remembered, so the end handler ignores
    // everything else.
    if (speed_slowdowns::add(player, this, mSlow))
        inside.push_back(player);
}

void StickyField::on_collision_ended(const collision::CollisionEnded& event)
{
    const core::ObjectPtr player = event.other_object();
    const auto it = std::find(inside.begin(), inside.end(), player);
    if (it == inside.end())
        return;
    inside.erase(it);
    speed_slowdowns::remove(player, this);
}
