/*
 * Implements the shared machine behaviour: taking a material of mInType onto the machine, locking
 * and freeing the player for a mini-game, showing ten-step progress on the Feedback sprite, and
 * turning the held material into mOutType for the player. held_material marks the machine as busy:
 * take refuses while it is set, and output and abort_on_attack clear it. The player-related
 * methods act only while player is set.
 */
#include "materials/transformer_sm.h"

#include "framework/resource_lookup.h"
#include "materials/building_material.h"
#include "materials/material_transformed.h"
#include "player/drop_event.h"
#include "player/pick_able.h"
#include "player/pick_event.h"
#include "player/player_input.h"
#include "player/player_pick_throw.h"
#include "player/player_properties.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/collision/box_collider.h>
#include <corvane/core/game_object.h>
#include <corvane/event/dispatcher.h>
#include <corvane/event/event_handler.h>
#include <corvane/graphics/sprite.h>
#include <corvane/physics/rigid_body.h>

#include <glm/gtc/quaternion.hpp>

#include <string>

RTTI_DEFINE_TYPE(TransformerSM, SM::StateMachineComp);
PROPERTY_REGISTER(TransformerSM)
{
    property::add_engine_base_class<TransformerSM, SM::StateMachineComp>(TransformerSM::PROPERTIES,
                                                                         "StateMachineComp");
    property::add_property(TransformerSM::PROPERTIES, "mInType", &TransformerSM::mInType);
    property::add_property(TransformerSM::PROPERTIES, "mOutType", &TransformerSM::mOutType);
    property::add_property(TransformerSM::PROPERTIES, "mFinishedSound", &TransformerSM::mFinishedSound);
}

namespace {

Sprite* sprite_of(const core::ObjectPtr& object)
{
    return object ? object->get<Sprite>() : nullptr;
}

} // namespace

TransformerSM* TransformerSM::of(const SM::State& state)
{
    return dynamic_cast<TransformerSM*>(state.machine().component());
}

PlayerProperties* TransformerSM::player_who_brought(const core::GameObject& material)
{
    const auto* building_material = material.get<BuildingMaterial>();
    if (!building_material || !building_material->last_holder)
        return nullptr;
    return building_material->last_holder->get<PlayerProperties>();
}

void TransformerSM::start_machine()
{
    find_feedback_children();
    SM::StateMachineComp::initialize();
    sound_emitter = owner().get<audio::SoundEmitter>();
}

bool TransformerSM::take(core::ObjectPtr other)
{
    core::GameObject* object = other.get();
    if (!object)
        return false;
    auto* material = object->get<BuildingMaterial>();
    if (!material || material->mMaterialType != mInType)
        return false;
    // A busy machine refuses a second material even of the right type, so it never holds two.
    if (held_material)
        return false;

    // Pushed onto the machine straight from a player's hands: the player lets go first, or the
    // pick sensor would go on carrying what the machine holds.
    if (const auto* pickable = object->get<PickAble>(); pickable && pickable->holder_object)
        pickable->holder_object->event_handler().handle(DropEvent());

    held_material = other;
    material->held = true;
    // Collider and body are switched off, so physics does not move the material from the place set
    // below.
    set_material_physics(false);

    const math::Transform machine = owner().world_transform();
    // The height is (scale.y + 1.5) / 2, so a machine with y scale 2 places the material 1.75
    // above its world position.
    const float height = (owner().transform().scale.y + HELD_MATERIAL_SCALE) * 0.5f;
    math::Transform& placed = object->transform();
    placed.scale = glm::vec3(HELD_MATERIAL_SCALE);
    placed.position = machine.position + glm::vec3(0.0f, height, 0.0f);
    placed.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return true;
}

bool TransformerSM::take_for_mini_game(core::ObjectPtr other)
{
    // The bringer is checked before take, so a material nobody carried stays untouched.
    if (!other || !player_who_brought(*other))
        return false;
    return take(other);
}

bool TransformerSM::start_mini_game_with(core::ObjectPtr other, const rtti::Type& mini_game)
{
    if (!take_for_mini_game(other))
        return false;
    // The state changes only after a successful take, so the mini-game state's enter finds
    // held_material set.
    change_state(mini_game);
    return true;
}

void TransformerSM::output()
{
    core::GameObject* product = held_material.get();
    if (!product)
        return;
    // The material is re-initialised only when its type actually changes; a machine whose input
    // and output types are equal hands the material back unchanged.
    if (auto* material = product->get<BuildingMaterial>()) {
        if (material->mMaterialType != mOutType) {
            material->mMaterialType = mOutType;
            material->initialize(); // the look of the new type
        }
        material->held = false;
    }
    // Collider and body are re-enabled before the hand-over, undoing take whether or not a player
    // receives the product.
    set_material_physics(true);

    if (player) {
        // The product is picked through the player's sensor child; without that child, nobody
        // receives it.
        core::GameObject* sensor_object = player->owner().find_child_by_name(Player_Pick_Throw::SENSOR_NAME);
        if (auto* sensor = sensor_object ? sensor_object->get<Player_Pick_Throw>() : nullptr) {
            // The mini-game still holds the player's acting off; the hand-over must not be
            // refused for it.
            const bool could_act = player->can_act;
            player->can_act = true;
            product->event_handler().handle(PickEvent(sensor));
            player->can_act = could_act;
        }
    }

    // Raised while held_material still names the product, which the next line clears.
    event::dispatcher::dispatch(MaterialTransformed(this, held_material, mInType));
    held_material = nullptr;
    if (sound_emitter)
        sound_emitter->play(mFinishedSound);
}

void TransformerSM::set_feedback_level(std::uint32_t n)
{
    // Steps run from 0 to 9. An n of 10 or more leaves both the texture and feedback_level
    // unchanged.
    if (n >= FEEDBACK_STEPS)
        return;
    if (Sprite* sprite = sprite_of(feedback))
        sprite->texture() = resource::manager::get<Texture2D>(FEEDBACK_TEXTURE_PREFIX + std::to_string(n));
    feedback_level = n;
}

void TransformerSM::show_progress(float fraction)
{
    // Written so that no fraction (negative, infinite or not a number) reaches the conversion
    // outside its range; the ordinary ones truncate to tenths.
    std::uint32_t step = 0;
    // For example, 0.75 gives step 7 and 0.99 gives 9. A fraction of 1.0 or more gives 10, which
    // set_feedback_level leaves unapplied. A negative or NaN fraction fails both tests and gives
    // 0.
    if (fraction >= 1.0f)
        step = FEEDBACK_STEPS;
    else if (fraction > 0.0f)
        step = static_cast<std::uint32_t>(fraction * static_cast<float>(FEEDBACK_STEPS));
    if (step != feedback_level)
        set_feedback_level(step);
}

bool TransformerSM::abort_on_attack()
{
    if (!player || !player->input || !player->input->attack)
        return false;
    // The material is destroyed rather than returned, so an aborted game costs it.
    if (held_material)
        held_material->destroy();
    // Cleared even when nothing was held, so the machine is free afterwards.
    held_material = nullptr;
    return true;
}

void TransformerSM::show_indicator(bool visible)
{
    if (Sprite* sprite = sprite_of(indicator))
        sprite->set_visible(visible);
    if (Sprite* sprite = sprite_of(feedback)) {
        sprite->set_visible(visible);
        sprite->color() = math::Color::green(1.0f);
    }
}

void TransformerSM::show_minigame(bool on)
{
    if (on) {
        if (player)
            if (auto* body = player->owner().get<phy::RigidBody>())
                body->velocity() = glm::vec3(0.0f);
        // Progress restarts at step 0, and the texture is set directly even when feedback_level
        // was already 0.
        feedback_level = 0;
        if (Sprite* sprite = sprite_of(feedback))
            sprite->texture() = resource::manager::get<Texture2D>(std::string(FEEDBACK_TEXTURE_PREFIX) + "0");
    }
    if (player) {
        // Both flags are the inverse of on, so show_minigame(false) frees the player.
        player->can_move = !on;
        player->can_act = !on;
    }
    show_indicator(on);
}

void TransformerSM::find_feedback_children()
{
    // Either child may be missing; the sprite helpers then do nothing for it.
    feedback = owner().find_child_by_name(FEEDBACK_NAME);
    indicator = owner().find_child_by_name(INDICATOR_NAME);
    show_indicator(false);
}

void TransformerSM::set_material_physics(bool on)
{
    // Only the held material's physics is switched; on a free machine the call does nothing.
    if (!held_material)
        return;
    if (auto* collider = held_material->get<collision::BoxCollider>())
        collider->set_enabled(on);
    if (auto* body = held_material->get<phy::RigidBody>())
        body->set_enabled(on);
}
