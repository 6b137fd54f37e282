/*
 * Runs the player's working state. initialize subscribes to MaterialTransformed for good and
 * caches the animation, the properties held by the PlayerMovementSM and the working look. enter
 * shows the look, makes the player a ghost, changes the playback speed and locks movement and
 * actions under invulnerability. exit reverses each of these. The state falls back to IdleState on
 * an attack press or on a product from this player's machine.
 */
#include "player/working_state.h"

#include "materials/material_transformed.h"
#include "materials/transformer_sm.h"
#include "player/idle_state.h"
#include "player/player_input.h"
#include "player/player_movement_sm.h"
#include "player/player_properties.h"

#include <corvane/collision/box_collider.h>
#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>
#include <corvane/physics/rigid_body.h>
#include <corvane/sm/state_machine.h>

RTTI_DEFINE_TYPE(WorkingState, SM::State);
PROPERTY_REGISTER(WorkingState)
{
    property::add_property(WorkingState::PROPERTIES, "mAnimSpeed", &WorkingState::mAnimSpeed);
}

void WorkingState::initialize()
{
    // Stays subscribed for the object's life.
    owner().event_handler().register_handler(&WorkingState::on_material_transformed, this);
    animation = owner().get<AnimationComp>();
    const PlayerMovementSM* machine = PlayerMovementSM::of(*this);
    // With no PlayerMovementSM, properties stays null. Every use below checks for it, so the input
    // and attack checks then do nothing.
    properties = machine ? machine->properties : nullptr;
    working_animation = look_animation("working");
    working_model = look_model("working");
}

void WorkingState::set_ghost(bool ghost)
{
    if (auto* collider = owner().get<collision::BoxCollider>())
        collider->set_ghost(ghost);
    // A ghost body would fall through the ground; the working player is held still instead.
    if (auto* body = owner().get<phy::RigidBody>())
        body->set_dynamic_state(!ghost);
}

void WorkingState::enter()
{
    show_look(animation, working_model, working_animation);
    set_ghost(true); // other players pass through
    // Paired with give_back_playback_speed in exit through saved_anim_speed.
    take_playback_speed(animation, saved_anim_speed, mAnimSpeed);
    if (properties) {
        properties->can_move = false;
        properties->can_act = false;
        properties->invulnerable = true;
    }
}

void WorkingState::update()
{
    // The machine or the bridge sees the same press and breaks off the work.
    if (properties && properties->input && properties->input->attack)
        machine().change_state(IdleState::TYPE);
}

void WorkingState::on_material_transformed(const MaterialTransformed& event)
{
    // This is a pointer comparison. Because the handler stays registered, it also runs while other
    // states are current and switches them to IdleState.
    if (event.machine && properties && event.machine->player == properties)
        machine().change_state(IdleState::TYPE);
}

void WorkingState::exit()
{
    give_back_playback_speed(animation, saved_anim_speed);
    if (properties) {
        properties->can_move = true;
        properties->can_act = true;
        properties->invulnerable = false;
    }
    // This runs last, after the flags are restored, so the collider and body become solid again on
    // the way out.
    set_ghost(false);
}
