/*
 * Runs a bridge through two states, whole and broken, driven by collisions, explosions and player
 * input. A bomb-tagged object touching it or an explosion over it calls destroy_bridge, which
 * swaps the model, makes the walkway a ghost zone and makes the side blockers solid. While broken,
 * collision events record which slots are in the zone, update turns action and attack presses into
 * working or not, and rebuild_progress adds repair until mTop, then reverses every change.
 * initialize sets up slots, handlers, model, collider and blockers; shutdown removes the handlers.
 */
#include "materials/destroyable_bridge.h"

#include "framework/particle_burst.h"
#include "items/explosion.h"
#include "materials/stick_sector.h"
#include "player/free_movement_state.h"
#include "player/idle_state.h"
#include "player/player_input.h"
#include "player/player_movement_sm.h"
#include "player/player_properties.h"
#include "player/working_state.h"

#include <corvane/collision/box_collider.h>
#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>
#include <corvane/graphics/textured_model.h>
#include <corvane/space/space.h>

#include <algorithm>
#include <cmath>

RTTI_DEFINE_TYPE(DestroyableBridge, TransformerSM);
PROPERTY_REGISTER(DestroyableBridge)
{
    using B = DestroyableBridge;
    property::add_base_class<B, TransformerSM>(B::PROPERTIES, "TransformerSM");
    property::add_property(B::PROPERTIES, "mDestroyedBridgeModel", &B::mDestroyedBridgeModel);
    property::add_property(B::PROPERTIES, "mConstructedBridgeModel", &B::mConstructedBridgeModel);
    property::add_property(B::PROPERTIES, "mPEmitterArchetype", &B::mPEmitterArchetype);
    property::add_property(B::PROPERTIES, "mXparticles", &B::mXparticles);
    property::add_property(B::PROPERTIES, "mBasespeedup", &B::mBasespeedup);
    property::add_property(B::PROPERTIES, "mBasespeeddown", &B::mBasespeeddown);
    property::add_property(B::PROPERTIES, "mTop", &B::mTop);
    property::add_property(B::PROPERTIES, "axis", &B::axis);
}

namespace {

// Null when the slot is empty or its player has no movement machine; every use checks this before
// touching flags or input.
PlayerProperties* properties_of(const DestroyableBridge::PlayerSlot& slot)
{
    if (!slot.player || !slot.movement)
        return nullptr;
    return slot.movement->properties;
}

} // namespace

void DestroyableBridge::initialize()
{
    const std::vector<core::ObjectPtr> players = space().find_all(PLAYER_TAG);
    // Only the first four players found get slots; with fewer, the rest stay empty.
    const std::size_t count = std::min(players.size(), SLOT_COUNT);
    for (std::size_t i = 0; i < count; ++i)
        slots[i] = PlayerSlot{players[i], players[i]->get<PlayerMovementSM>(), false};

    event::EventHandler& handler = owner().event_handler();
    handler.register_handler(&DestroyableBridge::on_collision_started, this);
    handler.register_handler(&DestroyableBridge::on_collision_ended, this);
    handler.register_handler(&DestroyableBridge::on_explosion, this);

    model = owner().get<TexturedModel>();
    main_collider = owner().get_derived_from<collision::Collider>();
    find_feedback_children();
    make_side_blockers();
}

void DestroyableBridge::make_side_blockers()
{
    const math::Transform& bridge = owner().transform();
    const glm::vec3 forward = bridge.forward();
    for (std::size_t side = 0; side < side_colliders.size(); ++side) {
        core::GameObject& blocker = space().add_object();
        auto* collider = blocker.add_uninitialized<collision::BoxCollider>();
        const glm::vec3 size(axis.x, BLOCKER_HEIGHT, axis.y);
        blocker.transform().scale = size;
        const glm::vec3 reach = side == 0 ? bridge.scale - size : bridge.scale + size;
        blocker.transform().position = bridge.position + reach * forward;
        collider->set_ghost(true); // solid only while the bridge is broken
        blocker.initialize();
        side_colliders[side] = collider;
    }
}

void DestroyableBridge::update()
{
    if (destroyed) {
        for (std::size_t i = 0; i < SLOT_COUNT; ++i) {
            const PlayerProperties* properties = properties_of(slots[i]);
            if (!properties || !properties->input)
                continue;
            // A worker leaves only by pressing attack, even after walking out of the zone;
            // starting needs the zone and action.
            if (working[i]) {
                if (properties->input->attack)
                    set_working(i, false);
            } else if (slots[i].in_zone && properties->input->action) {
                set_working(i, true);
            }
        }
        // Progress moves only while someone works; otherwise it holds its value.
        if (working_count != 0) {
            show_indicator(true);
            rebuild_progress();
        }
    }
    // The bomb recorded by the collision is destroyed here, on the frame after the hit, outside
    // the collision event.
    if (hit_object) {
        space().destroy_object(hit_object);
        hit_object = nullptr;
    }
}

void DestroyableBridge::set_working(std::size_t slot, bool on)
{
    PlayerProperties* properties = properties_of(slots[slot]);
    working[slot] = on;
    // The count changes before the null check so it stays equal to the number of set working
    // flags, even for a player whose properties are gone.
    working_count = on ? working_count + 1 : working_count - 1;
    if (!properties)
        return;
    properties->can_move = !on;
    properties->can_act = !on;
    if (properties->free_movement)
        properties->free_movement->inner_machine().change_state(on ? WorkingState::TYPE : IdleState::TYPE);
}

void DestroyableBridge::rebuild_progress()
{
    // Example with the defaults and one player turning: the first frame gives 0 - 0.8, clamped to
    // 0, plus 1 = 1; each later frame adds 1 - 0.8 = 0.2, so 100 is reached after 496 frames. With
    // nobody turning it only drains to 0.
    progress -= mBasespeeddown;
    // The negated test also turns a NaN into 0.
    if (!(progress >= 0.0f))
        progress = 0.0f;
    progress += static_cast<float>(count_turning_players()) * mBasespeedup;
    show_progress(progress / mTop);

    // Completion reverses destroy_bridge: whole model, solid walkway, ghost blockers, and all
    // workers freed, which brings working_count back to 0.
    if (mTop > progress)
        return;
    if (model)
        model->model() = mConstructedBridgeModel;
    destroyed = false;
    show_indicator(false);
    if (main_collider)
        main_collider->set_ghost(false);
    for (collision::Collider* blocker : side_colliders)
        if (blocker)
            blocker->set_ghost(true);
    for (std::size_t i = 0; i < SLOT_COUNT; ++i)
        if (working[i])
            set_working(i, false);
    progress = 0.0f; // the next repair starts from nothing
}

std::uint32_t DestroyableBridge::count_turning_players() const
{
    // The loom's first sector, from right to down: the stick held down-right.
    std::uint32_t count = 0;
    // Players in the zone count whether or not they work themselves.
    for (const PlayerSlot& slot : slots) {
        const PlayerProperties* properties = properties_of(slot);
        if (!slot.in_zone || !properties || !properties->input)
            continue;
        if (stick_in_sector(properties->input->direction, STICK_TURN_DIRECTIONS[0], STICK_TURN_DIRECTIONS[1]))
            ++count;
    }
    return count;
}

DestroyableBridge::PlayerSlot* DestroyableBridge::slot_of_part(const core::GameObject& part)
{
    // The touching object must be a direct child of a player-tagged object that holds a slot.
    const core::GameObject* player = part.parent();
    if (!player || player->tag() != PLAYER_TAG)
        return nullptr;
    for (PlayerSlot& slot : slots)
        if (slot.player && slot.player.get() == player)
            return &slot;
    return nullptr;
}

void DestroyableBridge::on_collision_started(const collision::CollisionStarted& event)
{
    core::GameObject* other = event.other_object().get();
    if (!other)
        return;
    // While broken, collisions only track zone entry; bombs no longer break it.
    if (destroyed) {
        if (PlayerSlot* slot = slot_of_part(*other))
            slot->in_zone = true;
        return;
    }
    if (other->tag() == BOMB_TAG) {
        destroy_bridge();
        // Kept for update to remove, rather than destroyed inside this event.
        hit_object = event.other_object();
    }
}

void DestroyableBridge::on_collision_ended(const collision::CollisionEnded& event)
{
    if (core::GameObject* other = event.other_object().get())
        if (PlayerSlot* slot = slot_of_part(*other))
            slot->in_zone = false;
}

void DestroyableBridge::on_explosion(const Explosion& event)
{
    if (destroyed)
        return;
    const math::Transform bridge = owner().world_transform();
    // Uses the bomb object's position when the event carries one, else the centre. Example: bridge
    // at x = 0, scale.x 4, radius 3: hit when the bomb's x lies within 7, and likewise on z.
    const glm::vec3 bomb = event.bomb ? event.bomb->transform().position : event.centre;
    // The whole scale, not half of it, and no test of the height.
    if (std::abs(bridge.position.x - bomb.x) < std::abs(event.radius + bridge.scale.x) &&
        std::abs(bridge.position.z - bomb.z) < std::abs(event.radius + bridge.scale.z))
        destroy_bridge();
}

void DestroyableBridge::destroy_bridge()
{
    if (model)
        model->model() = mDestroyedBridgeModel;
    spawn_particle_burst(space(), owner().world_transform().position, mPEmitterArchetype, mXparticles);
    if (main_collider)
        main_collider->set_ghost(true);
    destroyed = true;
    for (collision::Collider* blocker : side_colliders)
        if (blocker)
            blocker->set_ghost(false);
}

void DestroyableBridge::shutdown()
{
    // Removes the three handlers registered in initialize.
    event::EventHandler& handler = owner().event_handler();
    handler.unregister_handler(&DestroyableBridge::on_collision_started, this);
    handler.unregister_handler(&DestroyableBridge::on_collision_ended, this);
    handler.unregister_handler(&DestroyableBridge::on_explosion, this);
}
