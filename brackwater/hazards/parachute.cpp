/*
 * Turns a cloth into a canopy that slows a falling parent. initialize pins the cloth so it hangs
 * from its four corners. open, called from outside, finds the parent's RigidBody, subscribes land
 * to the parent's events and cuts its gravity scale. land, on the parent's first collision,
 * unsubscribes, multiplies the gravity back up and destroys the parachute object.
 */
#include "hazards/parachute.h"

#include "player/missing_object_report.h"

#include <corvane/collision/collision_event.h>
#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>
#include <corvane/graphics/cloth_renderable.h>
#include <corvane/physics/rigid_body.h>

#include <algorithm>

RTTI_DEFINE_TYPE(Parachute, core::Component);
REQUIRE_COMPONENT(Parachute, graphics::ClothRenderable);
// No properties.
PROPERTY_REGISTER(Parachute) {}

void Parachute::initialize()
{
    auto* cloth = owner().get<graphics::ClothRenderable>();
    if (!cloth)
        return;
    // A smaller cloth hangs from its own corners.
    const std::size_t size = std::min<std::size_t>(GRID, cloth->resolution());
    if (size == 0)
        return;
    // The whole first row is unpinned before only its two corners are pinned again.
    for (std::size_t column = 0; column < size; ++column)
        cloth->particle(0, column).unpin();
    const std::size_t last = size - 1;
    cloth->particle(0, 0).pin();
    cloth->particle(0, last).pin();
    cloth->particle(last, 0).pin();
    cloth->particle(last, last).pin();
}

void Parachute::open()
{
    core::GameObject* bomb = owner().parent();
    auto* body = bomb ? bomb->get<phy::RigidBody>() : nullptr;
    if (!body) {
        report_missing_object("parachute body", "The parachute \"" + owner().name() +
                                                    "\" hangs on nothing with a RigidBody: it does not slow anything.");
        return;
    }
    // Kept as a handle, so land and shutdown can tell whether the bomb still exists.
    parent = bomb->self();
    event::EventHandler& handler = bomb->event_handler();
    handler.register_handler(&Parachute::land, this);
    handler.register_this_handler_in_event_dispatcher_if_necessary();
    is_open = true;
    // Multiplied, not set: a scale of 1 becomes 0.2, and land's factor of 5 undoes exactly that.
    body->gravity_scale() *= GRAVITY_FACTOR;
}

void Parachute::land(const collision::CollisionStarted&)
{
    // Only an open parachute lands; before open there is nothing to restore.
    if (!is_open)
        return;
    // If the bomb is gone, there is neither a handler nor a body left to restore.
    if (parent) {
        parent->event_handler().unregister_handler(&Parachute::land, this);
        if (auto* body = parent->get<phy::RigidBody>())
            body->gravity_scale() *= 5.0f; // back to what it was
    }
    is_open = false;
    owner().destroy();
}

void Parachute::shutdown()
{
    // The gravity stays: the parachute goes, with its bomb or without it.
    if (is_open && parent)
        parent->event_handler().unregister_handler(&Parachute::land, this);
}
