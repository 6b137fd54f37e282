/*
 * Shows the standing look, with or without a carried object, and hands over to a moving state once
 * there is movement input; while it stays, the look follows the carrying flag.
 */
#include "player/idle_state.h"

#include "player/carrying_object_state.h"
#include "player/player_input.h"
#include "player/player_properties.h"
#include "player/running_anim.h"

#include <corvane/core/game_object.h>
#include <corvane/sm/state_machine.h>

RTTI_DEFINE_TYPE(IdleState, SM::State);
PROPERTY_REGISTER(IdleState)
{
    property::add_property(IdleState::PROPERTIES, "mAnimSpeed", &IdleState::mAnimSpeed);
}

void IdleState::initialize()
{
    // Cached once; every look switch and speed change goes through this component and the four
    // references looked up here.
    animation = owner().get<AnimationComp>();
    idle_animation = look_animation("idle");
    idle_model = look_model("idle");
    idle_carry_animation = look_animation("idle_carry");
    idle_carry_model = look_model("idle_carry");
}

void IdleState::show(bool carrying)
{
    if (carrying)
        show_look(animation, idle_carry_model, idle_carry_animation);
    else
        show_look(animation, idle_model, idle_animation);
}

void IdleState::enter()
{
    const auto* properties = owner().get<PlayerProperties>();
    show(properties && properties->carrying);
    // exit passes saved_anim_speed back, pairing with this call.
    take_playback_speed(animation, saved_anim_speed, mAnimSpeed);
}

void IdleState::update()
{
    const auto* properties = owner().get<PlayerProperties>();
    if (!properties || !properties->input)
        return;
    if (properties->input->moving) {
        // Carrying decides which moving state follows; returning skips the look check in a state
        // that is being left.
        if (properties->carrying)
            machine().change_state(CarryingObjectState::TYPE);
        else
            machine().change_state(RunningAnim::TYPE);
        return;
    }
    // The look is shown again only when the flag changes, not every frame.
    if (properties->carrying != showing_carry) {
        showing_carry = properties->carrying;
        show(showing_carry);
    }
}

void IdleState::exit()
{
    give_back_playback_speed(animation, saved_anim_speed);
}
