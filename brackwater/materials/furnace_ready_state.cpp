/*
 * Runs the furnace phase in which the finished product waits. Each update shows t over BurnTime,
 * shifts the feedback from green through yellow to red, and makes the smoke denser and darker; at
 * BurnTime it moves to FurnaceWaitState. A player whose pick sensor touches the furnace and
 * presses action is offered the product; if it reaches their hands, MaterialTransformed is
 * dispatched, held_material is cleared and the furnace goes back to waiting. Exit burns any
 * product still held, with sparks, and lets the smoke fade before destroying it.
 */
#include "materials/furnace_ready_state.h"

#include "framework/elapsed_fraction.h"
#include "framework/resource_lookup.h"
#include "materials/furnace_sm.h"
#include "materials/furnace_wait_state.h"
#include "materials/material_transformed.h"
#include "player/pick_event.h"
#include "player/player_input.h"
#include "player/player_pick_throw.h"
#include "player/player_properties.h"

#include <corvane/collision/box_collider.h>
#include <corvane/core/game_object.h>
#include <corvane/debug/message_box.h>
#include <corvane/event/dispatcher.h>
#include <corvane/event/event_handler.h>
#include <corvane/graphics/particle_emitter.h>
#include <corvane/graphics/renderable.h>
#include <corvane/interpolation/action_queue.h>
#include <corvane/physics/rigid_body.h>
#include <corvane/space/space.h>

#include <string>

RTTI_DEFINE_TYPE(FurnaceReadyState, SM::State);
PROPERTY_REGISTER(FurnaceReadyState)
{
    using S = FurnaceReadyState;
    property::add_property(S::PROPERTIES, "mBurnSound", &S::mBurnSound);
    property::add_property(S::PROPERTIES, "mSmokeParticleArchetype", &S::mSmokeParticleArchetype);
    property::add_property(S::PROPERTIES, "mSparkParticleArchetype", &S::mSparkParticleArchetype);
}

math::Color FurnaceReadyState::warning_color(float t, float burn_time)
{
    // Colour arithmetic scales r, g and b only, so the alpha stays 1.
    // A burn shorter than a frame is over in one.
    const float burnt = elapsed_fraction(t, burn_time);
    // For burnt 0.25 the result is halfway from green to yellow; for 0.75 it is halfway from
    // yellow to red; at 0.5 it is pure yellow.
    if (burnt >= 0.5f)
        return math::Color::yellow(1.0f) +
               (math::Color::red(1.0f) - math::Color::yellow(1.0f)) * ((burnt - 0.5f) * 2.0f);
    return math::Color::green(1.0f) + (math::Color::yellow(1.0f) - math::Color::green(1.0f)) * (burnt * 2.0f);
}

math::Color FurnaceReadyState::smoke_color(float t, float burn_time)
{
    const float burnt = elapsed_fraction(t, burn_time);
    // A straight blend: burnt 0 is white, 0.5 mid grey, 1 black.
    return math::Color::white(1.0f) + (math::Color::black(1.0f) - math::Color::white(1.0f)) * burnt;
}

int FurnaceReadyState::smoke_particle_count(float t, float burn_time)
{
    // At burnt 0 this is 1 particle; at 0.5 it is 0.5 * 14 + 1 = 8.
    const float count = elapsed_fraction(t, burn_time) * SMOKE_MAX_PARTICLES + 1.0f;
    // Once the burn is over the count is the largest.
    if (!(count < SMOKE_MAX_PARTICLES + 1.0f))
        return static_cast<int>(SMOKE_MAX_PARTICLES) + 1;
    return count > 0.0f ? static_cast<int>(count) : 0;
}

void FurnaceReadyState::initialize()
{
    // Registered once for the life of the state, so the handler is called in every state and
    // checks the current state itself.
    owner().event_handler().register_handler(&FurnaceReadyState::on_collision_persisted, this);
}

void FurnaceReadyState::enter()
{
    if (mSmokeParticleArchetype) {
        smoke = space().add_object_from_archetype(mSmokeParticleArchetype, owner().world_transform().position);
        return;
    }
    if (missing_smoke_reported)
        return;
    // Set before the box appears, so each furnace reports at most once over all its products.
    missing_smoke_reported = true;
    debug::message_box("Smoke particles not found",
                       "The object " + owner().name() + " with component FurnaceSM doesn't have smoke particles set!",
                       ERROR_BOX_STYLE);
}

void FurnaceReadyState::update()
{
    FurnaceSM* furnace = FurnaceSM::of(*this);
    if (!furnace)
        return;
    const float t = time();
    const float burn_time = furnace->mBurnTime;
    furnace->show_progress(t / burn_time);
    if (furnace->feedback)
        if (auto* renderable = furnace->feedback->get_derived_from<Renderable>())
            renderable->color() = warning_color(t, burn_time);
    if (smoke) {
        if (auto* emitter = smoke->get<ParticleEmitter>()) {
            emitter->particle_count() = smoke_particle_count(t, burn_time);
            emitter->start_color() = smoke_color(t, burn_time);
            // End colour equals start, so each particle keeps one shade over its life and only new
            // particles pick up a darker shade.
            emitter->end_color() = emitter->start_color();
        }
    }
    if (t >= burn_time)
        furnace->change_state(FurnaceWaitState::TYPE);
}

void FurnaceReadyState::exit()
{
    if (FurnaceSM* furnace = FurnaceSM::of(*this)) {
        // A product still held here was never taken, because a successful pick clears
        // held_material before the state changes.
        if (core::GameObject* product = furnace->held_material.get())
            burn(*product);
        furnace->held_material = nullptr;
    }
    let_smoke_die_out();
}

void FurnaceReadyState::burn(core::GameObject& product)
{
    // Sparks are optional; the product is destroyed with or without them.
    if (mSparkParticleArchetype) {
        const core::ObjectPtr sparks =
            space().add_object_from_archetype(mSparkParticleArchetype, product.world_transform().position);
        if (auto* emitter = sparks ? sparks->get<ParticleEmitter>() : nullptr)
            emitter->emit_particles(SPARK_PARTICLES);
    }
    product.destroy();
}

void FurnaceReadyState::let_smoke_die_out()
{
    if (!smoke)
        return;
    // The handle is let go now, so smoke of a later product is never mistaken for this one.
    const core::ObjectPtr dying = smoke;
    smoke = nullptr;
    // Without an emitter the wait is 0 and the smoke object is destroyed at once.
    float last_particle = 0.0f;
    if (auto* emitter = dying->get<ParticleEmitter>()) {
        emitter->play(false);
        // The longest a particle can still live after emission stops, so none vanish early.
        last_particle = emitter->lifetime() + emitter->lifetime_variance();
    }
    interpolation::ActionQueue& queue = owner().add_action_queue();
    queue.wait(last_particle);
    // The lambda holds its own copy of the pointer, since smoke is already cleared and the state
    // may spawn new smoke before the queue runs.
    queue.add_function([dying] {
        if (dying)
            dying->destroy();
    });
}

void FurnaceReadyState::on_collision_persisted(const collision::CollisionPersisted& event)
{
    FurnaceSM* furnace = FurnaceSM::of(*this);
    // Only while this state is current and a product is held; otherwise touches are ignored.
    if (!furnace || !furnace->held_material || furnace->get_current_state() != this)
        return;
    core::GameObject* sensor_object = event.other_object().get();
    // Only the pick sensor, found by name, can take the product; the player is its parent.
    if (!sensor_object || sensor_object->name() != Player_Pick_Throw::SENSOR_NAME)
        return;
    core::GameObject* player = sensor_object->parent();
    const auto* properties = player ? player->get<PlayerProperties>() : nullptr;
    if (!properties || !properties->input || !properties->input->action)
        return;
    auto* sensor = sensor_object->get<Player_Pick_Throw>();
    if (!sensor)
        return;

    // Held in a local copy because held_material is cleared below while the product is still
    // needed.
    const core::ObjectPtr product = furnace->held_material;
    auto* renderable = product->get_derived_from<Renderable>();
    if (renderable)
        renderable->set_visible(true);
    // The product is made visible and physical before the offer, so the picker receives it in a
    // carriable state.
    furnace->set_material_physics(true);
    product->event_handler().handle(PickEvent(sensor));

    // Whether the pick succeeded is judged only by what the sensor now carries.
    if (sensor->carried_object() != product) {
        // Refused (the player's hands are full): the product stays in the furnace as it was,
        // hidden, solid and without its body, and nothing is reported.
        if (renderable)
            renderable->set_visible(false);
        if (auto* body = product->get<phy::RigidBody>())
            body->set_enabled(false);
        return;
    }
    event::dispatcher::dispatch(MaterialTransformed(furnace, product, furnace->mInType));
    // Cleared before the state change so exit finds nothing to burn.
    furnace->held_material = nullptr;
    furnace->change_state(FurnaceWaitState::TYPE);
}
