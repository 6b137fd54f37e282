/*
 * Component that makes raw materials when a player picks from it. It spawns the archetype on top
 * of itself, sets the material's type, dispatches MaterialGenerated and passes the same pick on to
 * the new object. A bomb touching it, or an explosion in range, switches it off for
 * DeactivationTime: particles burst, it is tinted, and the continuous effect runs. Once the count
 * reaches DeactivationTime again, update stops the effect and restores its colour.
 */
#include "materials/material_generator.h"

#include "framework/data_error.h"
#include "framework/particle_burst.h"
#include "items/bomb.h"
#include "items/explosion.h"
#include "materials/building_material.h"
#include "materials/material_generated.h"
#include "player/player_pick_throw.h"
#include "player/player_properties.h"

#include <corvane/application/time.h>
#include <corvane/collision/collision_event.h>
#include <corvane/core/game_object.h>
#include <corvane/event/dispatcher.h>
#include <corvane/event/event_handler.h>
#include <corvane/graphics/particle_emitter.h>
#include <corvane/graphics/renderable.h>
#include <corvane/resource/json_file.h>
#include <corvane/space/space.h>

#include <cmath>

RTTI_DEFINE_TYPE(MaterialGenerator, core::Component);
PROPERTY_REGISTER(MaterialGenerator)
{
    using G = MaterialGenerator;
    property::add_property(G::PROPERTIES, "mMaterialArchetype", &G::mMaterialArchetype);
    property::add_property(G::PROPERTIES, "mProducedMaterial", &G::mProducedMaterial);
    property::add_property(G::PROPERTIES, "mDeactivationTime", &G::mDeactivationTime);
    property::add_property(G::PROPERTIES, "mPEArch", &G::mPEArch);
    property::add_property(G::PROPERTIES, "mPEContinuous", &G::mPEContinuous);
    property::add_property(G::PROPERTIES, "mXparticles", &G::mXparticles);
    property::add_property(G::PROPERTIES, "mAttenuation_color", &G::mAttenuation_color);
}

namespace {

// A new material sits on top of the generator at this scale.
constexpr float MATERIAL_SCALE = 1.5f;

} // namespace

void MaterialGenerator::initialize()
{
    // What it makes is handed to the picker and typed as a material; anything else (another
    // generator, which would take the same pick and make one more) is a mistake of the data.
    if (mMaterialArchetype && !mMaterialArchetype->spawns_with(BuildingMaterial::TYPE))
        throw data_error(*this, "MaterialArchetype",
                         "archetype " + resource::quoted_text(mMaterialArchetype->get_key()) +
                             " makes no BuildingMaterial");
    event::EventHandler& handler = owner().event_handler();
    handler.register_handler(&MaterialGenerator::on_pick, this);
    handler.register_handler(&MaterialGenerator::on_collision_started, this);
    handler.register_handler(&MaterialGenerator::on_explosion, this);

    // With DeactivationTime 5 the count starts at 6, so the generator is active from the first
    // frame.
    deactivated_time = mDeactivationTime + 1.0f;

    // The continuous effect is spawned once, at the generator's position, and kept paused while
    // the generator is active.
    continuous_effect = space().add_object_from_archetype(mPEContinuous, owner().world_transform().position);
    continuous_emitter = continuous_effect ? continuous_effect->get<ParticleEmitter>() : nullptr;
    play_continuous(false);
}

void MaterialGenerator::update()
{
    if (pending_bomb) {
        // Its destruction reaches whoever watches it, so a player carrying it is freed.
        space().destroy_object(pending_bomb);
        pending_bomb = nullptr;
    }

    if (!is_active()) {
        // After a switch-off at 0 with DeactivationTime 5, the generator stays off until 5 seconds
        // of dt have added up.
        deactivated_time += Time::dt;
        play_continuous(true);
        return;
    }

    play_continuous(false);
    // The tint is undone on the first active update only.
    if (tinted) {
        if (auto* renderable = owner().get_derived_from<Renderable>())
            renderable->color() = saved_color;
        tinted = false;
    }
}

void MaterialGenerator::shutdown()
{
    event::EventHandler& handler = owner().event_handler();
    handler.unregister_handler(&MaterialGenerator::on_collision_started, this);
    handler.unregister_handler(&MaterialGenerator::on_explosion, this);
}

core::ObjectPtr MaterialGenerator::generate()
{
    const core::ObjectPtr material = space().add_object_from_archetype(mMaterialArchetype);
    // No material is made and nothing is dispatched when the spawn fails.
    if (!material)
        return nullptr;

    const math::Transform world = owner().world_transform();
    math::Transform& local = material->transform();
    // The material sits half the generator's height above its centre: at y 2 with scale y 4, it
    // lands at y 4.
    local.position = glm::vec3(world.position.x, world.position.y + world.scale.y * 0.5f, world.position.z);
    local.scale = glm::vec3(MATERIAL_SCALE);

    if (auto* building_material = material->get<BuildingMaterial>();
        building_material && building_material->mMaterialType != mProducedMaterial) {
        building_material->mMaterialType = mProducedMaterial;
        building_material->initialize();
    }

    event::dispatcher::dispatch(MaterialGenerated(this, material, mProducedMaterial));
    return material;
}

void MaterialGenerator::on_pick(const PickEvent& event)
{
    Player_Pick_Throw* picker = event.picker;
    const PlayerProperties* properties = picker ? picker->properties : nullptr;
    // A picker who is carrying, cannot act or has just thrown gets nothing, and neither does
    // anyone while the generator is off.
    if (!properties || properties->carrying || !properties->can_act || picker->thrown_this_frame || !is_active())
        return;
    const core::ObjectPtr material = generate();
    // The same offer goes on to the new material, whose PickAble takes it into the hands.
    if (material)
        material->event_handler().handle(event);
}

void MaterialGenerator::on_collision_started(const collision::CollisionStarted& event)
{
    const core::ObjectPtr other = event.other_object();
    // A bomb touching a generator already off is ignored and is not destroyed.
    if (!other || other->tag() != BOMB_TAG || !is_active())
        return;
    pending_bomb = other;
    switch_off();
}

void MaterialGenerator::on_explosion(const Explosion& event)
{
    if (!is_active())
        return;
    // A rectangle in the ground plane, bounds included, grown by the full scale.
    const math::Transform world = owner().world_transform();
    // With radius 3 and scale x 1, an explosion centre up to 4 units away in x (and likewise in z)
    // switches it off.
    const bool within_x = std::abs(event.centre.x - world.position.x) <= event.radius + world.scale.x;
    const bool within_z = std::abs(event.centre.z - world.position.z) <= event.radius + world.scale.z;
    if (within_x && within_z)
        switch_off();
}

void MaterialGenerator::switch_off()
{
    // Restarts the count, so is_active stays false for DeactivationTime seconds when that time is
    // above zero.
    deactivated_time = 0.0f;
    spawn_particle_burst(space(), owner().world_transform().position, mPEArch, mXparticles);
    if (auto* renderable = owner().get_derived_from<Renderable>()) {
        // Both callers check is_active first, so while DeactivationTime is above zero the tint is
        // not saved over the own colour.
        saved_color = renderable->color();
        renderable->color() = mAttenuation_color;
        tinted = true;
    }
}

void MaterialGenerator::play_continuous(bool playing)
{
    // The effect must come from data; a generator without one simply shows none.
    if (continuous_effect && continuous_emitter)
        continuous_emitter->play(playing);
}
