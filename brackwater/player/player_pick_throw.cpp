/*
 * Carries one object for a player. A persisting collision while the action button is down offers
 * the touched object a PickEvent, and pick makes the object static and ghosted; update keeps it at
 * the offset from the player. A later action press throws it in the player's axes, while a drop, a
 * nearby explosion or the object's destruction empties the hands. The carrying flag lives in the
 * shared player properties, and the two per-frame flags keep a pick and a throw apart. is_held_by
 * follows what each carrier holds.
 */
#include "player/player_pick_throw.h"

#include "items/explosion.h"
#include "materials/acorn.h"
#include "materials/building_material.h"
#include "player/end_running_event.h"
#include "player/pick_event.h"
#include "player/player_input.h"
#include "player/player_movement_sm.h"
#include "player/player_properties.h"
#include "player/stunned_state.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/collision/collider.h>
#include <corvane/core/game_object.h>
#include <corvane/event/dispatcher.h>
#include <corvane/event/event_handler.h>
#include <corvane/graphics/renderable.h>
#include <corvane/physics/rigid_body.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <vector>

RTTI_DEFINE_TYPE(Player_Pick_Throw, core::Component);
REQUIRE_COMPONENT(Player_Pick_Throw, audio::SoundEmitter);
PROPERTY_REGISTER(Player_Pick_Throw)
{
    using C = Player_Pick_Throw;
    property::PropertyVector& list = C::PROPERTIES;
    property::add_property(list, "throw_force", &C::throw_force);
    property::add_property(list, "pickobj_offset_pos", &C::pickobj_offset_pos);
    property::add_property(list, "mPickupSound", &C::mPickupSound);
    property::add_property(list, "mPlaceSound", &C::mPlaceSound);
}

namespace {

// A carried object is static and passes through everything; a free one falls and is solid.
void set_carried_physics(core::GameObject& object, bool carried)
{
    if (auto* body = object.get<phy::RigidBody>())
        body->set_dynamic_state(!carried);
    if (auto* collider = object.get_derived_from<collision::Collider>())
        collider->set_ghost(carried);
}

// What the object carries for: a pick sensor carries for its player, anything else for itself.
const core::GameObject& carrier_of(const core::GameObject& object)
{
    const auto* sensor = object.get<Player_Pick_Throw>();
    const core::GameObject* player = sensor ? sensor->player.get() : nullptr;
    return player ? *player : object;
}

} // namespace

void Player_Pick_Throw::initialize()
{
    event::EventHandler& handler = owner().event_handler();
    handler.register_handler(&Player_Pick_Throw::on_collision_persisted, this);
    handler.register_handler(&Player_Pick_Throw::on_explosion, this);
    handler.register_handler(&Player_Pick_Throw::on_drop, this);
    // The sensor sits on a child of the player, so its parent is the player; without a parent,
    // properties stays null and both pick and update do nothing.
    player = owner().parent();
    properties = player ? player->get<PlayerProperties>() : nullptr;
}

void Player_Pick_Throw::update()
{
    // Reset on each update, so a throw or a lost bomb blocks pick offers only until the next
    // update.
    thrown_this_frame = false;
    if (!properties || !properties->carrying) {
        picked_this_frame = false;
        return;
    }
    if (carried && player) {
        // The offset does not turn with the player; an acorn keeps its own spin.
        carried->transform().position = player->transform().position + pickobj_offset_pos;
        if (!carried->get<Acorn>())
            carried->transform().rotation = player->transform().rotation;
    }
    // picked_this_frame, set by pick, keeps the press that picked an object from throwing it in
    // the same update.
    if (!picked_this_frame && properties->input && properties->input->action && properties->can_act)
        throw_object(true, throw_force);
    picked_this_frame = false;
}

void Player_Pick_Throw::pick(core::ObjectPtr object)
{
    if (!object || !player || !properties)
        return;
    // The old object is dropped first, so it becomes solid and dynamic again and hears its
    // DropEvent before the new one is taken.
    if (properties->carrying)
        drop();

    // While the object is held, its destruction clears the hands; drop and the explosion path
    // unregister this handler again.
    object->event_handler().register_handler(&Player_Pick_Throw::on_object_destruction, this);
    carried = object;
    carried_body = object->get<phy::RigidBody>();
    set_carried_physics(*object, true);
    object->transform().position = player->transform().position + pickobj_offset_pos;
    properties->carrying = true;
    picked_this_frame = true;

    if (auto* material = object->get<BuildingMaterial>()) {
        material->held = true;
        material->last_holder = player;
        // Ends any fade of the material that lay on the ground.
        if (auto* renderable = object->get_derived_from<Renderable>())
            renderable->color().a = 1.0f;
    }
    if (auto* acorn = object->get<Acorn>())
        acorn->holder = player;
    if (auto* emitter = owner().get<audio::SoundEmitter>())
        emitter->play(mPickupSound);
    // A run button still held starts the run again next frame.
    event::dispatcher::dispatch(gameEvents::EndRunningEvent(player->name().c_str()));
}

void Player_Pick_Throw::throw_object(bool add_player_velocity, const glm::vec3& impulse)
{
    if (carried && player) {
        carried->transform().position = player->transform().position + pickobj_offset_pos;
        if (auto* collider = carried->get_derived_from<collision::Collider>())
            collider->set_ghost(false);
        if (auto* material = carried->get<BuildingMaterial>())
            material->held = false;
        if (carried_body)
            carried_body->set_dynamic_state(true);

        const math::Transform& axes = player->transform();
        // Each impulse component scales one of the player's axes. Example: an impulse of (0,2,10)
        // sends the object 2 along the player's up and 10 along its forward, plus the player's
        // velocity when asked.
        glm::vec3 velocity = impulse.x * axes.lateral() + impulse.y * axes.up() + impulse.z * axes.forward();
        if (add_player_velocity)
            if (const auto* body = player->get<phy::RigidBody>())
                velocity += body->velocity();
        if (carried_body)
            carried_body->velocity() = velocity;
    }
    // drop runs even when nothing is carried, so the carrying flag is cleared and
    // thrown_this_frame is set either way.
    drop();
    thrown_this_frame = true;
}

void Player_Pick_Throw::drop()
{
    // The copy keeps the object reachable after forget_carried has emptied carried.
    const core::ObjectPtr object = carried;
    if (object) {
        set_carried_physics(*object, false);
        stop_watching_carried();
    }
    // The hands are empty before the object hears of it: a drop it hands back finds nothing.
    forget_carried();
    if (object)
        object->event_handler().handle(DropEvent());
}

bool Player_Pick_Throw::is_held_by(const core::GameObject& object) const
{
    const core::GameObject* own = player ? player.get() : &owner();
    std::vector<const core::GameObject*> seen;
    // A depth-first walk over carriers: from each carrier it moves to what a sensor on it or on a
    // direct child carries, mapped through carrier_of, and seen stops a cycle from looping.
    // Example: asked about player B on A's sensor, B's sensor child carries A, A is reached and
    // the answer is true.
    std::vector<const core::GameObject*> next = {&carrier_of(object)};
    while (!next.empty()) {
        const core::GameObject* carrier = next.back();
        next.pop_back();
        if (carrier == own)
            return true;
        if (std::find(seen.begin(), seen.end(), carrier) != seen.end())
            continue;
        seen.push_back(carrier);
        const auto follow = [&](const core::GameObject& part) {
            if (const auto* sensor = part.get<Player_Pick_Throw>())
                if (const core::GameObject* held = sensor->carried.get())
                    next.push_back(&carrier_of(*held));
        };
        follow(*carrier);
        for (const core::GameObject* child : carrier->children())
            follow(*child);
    }
    return false;
}

void Player_Pick_Throw::stop_watching_carried()
{
    if (carried)
        carried->event_handler().unregister_handler(&Player_Pick_Throw::on_object_destruction, this);
}

void Player_Pick_Throw::forget_carried()
{
    if (properties)
        properties->carrying = false;
    carried_body = nullptr;
    carried = nullptr;
}

void Player_Pick_Throw::on_collision_persisted(const collision::CollisionPersisted& event)
{
    // thrown_this_frame keeps the press that threw an object from offering a pick again in the
    // same frame.
    if (!properties || properties->carrying || !properties->can_act || thrown_this_frame)
        return;
    if (!properties->input || !properties->input->action)
        return;
    // Objects without a PickEvent handler ignore the offer.
    if (core::GameObject* other = event.other_object().get())
        other->event_handler().handle(PickEvent(this));
}

void Player_Pick_Throw::on_explosion(const Explosion& event)
{
    // Only an explosion whose centre lies closer than the radius to the player's world position
    // counts; at exactly the radius nothing happens.
    if (!player || glm::distance(player->world_transform().position, event.centre) >= event.radius)
        return;
    // This path sends the bomb no DropEvent and does not restore its physics.
    if (properties && properties->carrying && carried && carried == event.bomb) {
        // The bomb in the player's hands is gone: nothing to throw or drop.
        stop_watching_carried();
        forget_carried();
        thrown_this_frame = true;
    }
    // Any explosion in range stuns the player, carrying or not.
    if (auto* machine = player->get<PlayerMovementSM>())
        machine->change_state(StunnedState::TYPE);
}

void Player_Pick_Throw::on_drop(const DropEvent&)
{
    drop();
}

// Only the links are cleared: the destroyed object gets no DropEvent and no physics back.
void Player_Pick_Throw::on_object_destruction(const core::ObjectDestruction&)
{
    forget_carried();
}
