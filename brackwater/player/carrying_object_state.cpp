/*
 * Runs the carrying walk as a state of the player's movement machine. enter sets
 * FreeMovementState's carry_factor and the carry look. update emits dust through the RunningAnim
 * state's emitter and leaves for IdleState when movement input stops, or for RunningAnim when
 * nothing is carried. exit sets carry_factor back to 1 and restores the playback speed.
 * FreeMovementState::accelerate multiplies walking speed by carry_factor only when the stamina is
 * not running.
 */
#include "player/carrying_object_state.h"

#include "player/free_movement_state.h"
#include "player/idle_state.h"
#include "player/player_input.h"
#include "player/player_properties.h"
#include "player/running_anim.h"

#include <corvane/core/game_object.h>
#include <corvane/sm/state_machine.h>

RTTI_DEFINE_TYPE(CarryingObjectState, SM::State);
PROPERTY_REGISTER(CarryingObjectState)
{
    using S = CarryingObjectState;
    property::PropertyVector& list = S::PROPERTIES;
    property::add_property(list, "mReductorMultiplicator", &S::mReductorMultiplicator);
    property::add_property(list, "mEmitParticles", &S::mEmitParticles);
    property::add_property(list, "mEmitTime", &S::mEmitTime);
    property::add_property(list, "mEmitTimeWalk", &S::mEmitTimeWalk);
    property::add_property(list, "mAnimSpeed", &S::mAnimSpeed);
}

void CarryingObjectState::initialize()
{
    animation = owner().get<AnimationComp>();
    walk_carry_animation = look_animation("walk_carry");
    walk_carry_model = look_model("walk_carry");
}

void CarryingObjectState::enter()
{
    if (auto* properties = owner().get<PlayerProperties>(); properties && properties->free_movement)
        properties->free_movement->carry_factor = mReductorMultiplicator;
    show_look(animation, walk_carry_model, walk_carry_animation);
    take_playback_speed(animation, saved_anim_speed, mAnimSpeed);
}

void CarryingObjectState::update()
{
    // emit_timer is this state's own, so puff timing does not share RunningAnim's counter. Without
    // a RunningAnim state there is no dust.
    if (auto* running_anim = machine().get_state<RunningAnim>())
        running_anim->emit_dust(emit_timer, running_anim->dust_interval(mEmitTime, mEmitTimeWalk), mEmitParticles);

    const auto* properties = owner().get<PlayerProperties>();
    // Without properties or input, the state stays as it is.
    if (!properties || !properties->input)
        return;
    if (!properties->input->moving)
        machine().change_state(IdleState::TYPE); // at once, without waiting for the braking
    else if (!properties->carrying)
        machine().change_state(RunningAnim::TYPE); // thrown or lost on the way
}

void CarryingObjectState::exit()
{
    if (auto* properties = owner().get<PlayerProperties>(); properties && properties->free_movement)
        properties->free_movement->carry_factor = 1.0f;
    give_back_playback_speed(animation, saved_anim_speed);
}
