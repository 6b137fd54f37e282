/*
 * Runs the player's stunned state. initialize caches the free-movement state, the player's
 * properties and animation, the braking delay and the knockback look. enter locks movement and
 * actions, keeps the player invulnerable, sets braking to start at once and starts the knockback
 * look. update pulses the colour grey and, after stun_duration, returns control to free movement.
 * exit undoes enter's changes and starts the flashing.
 */
#include "player/stunned_state.h"

#include "player/end_running_event.h"
#include "player/free_movement_state.h"
#include "player/idle_state.h"
#include "player/player_input.h"
#include "player/player_movement_sm.h"
#include "player/player_properties.h"
#include "player/running_anim.h"

#include <corvane/application/time.h>
#include <corvane/audio/sound_emitter.h>
#include <corvane/core/game_object.h>
#include <corvane/event/dispatcher.h>
#include <corvane/graphics/renderable.h>
#include <corvane/sm/state_machine.h>

#include <glm/gtc/constants.hpp>

#include <cmath>

RTTI_DEFINE_TYPE(StunnedState, SM::State);
PROPERTY_REGISTER(StunnedState)
{
    using S = StunnedState;
    property::PropertyVector& list = S::PROPERTIES;
    property::add_property(list, "mHurtSounds", &S::mHurtSounds);
    property::add_property(list, "mAfterStunInvulTime", &S::mAfterStunInvulTime);
    property::add_property(list, "mFlickerFrequency", &S::mFlickerFrequency);
    property::add_property(list, "mAnimSpeed", &S::mAnimSpeed);
}

void StunnedState::initialize()
{
    free_movement = machine().get_state<FreeMovementState>();
    properties = owner().get<PlayerProperties>();
    animation = owner().get<AnimationComp>();
    // The delay is read once here, not on each entry, so exit always restores the value from
    // initialization.
    if (free_movement)
        saved_braking_delay = free_movement->mTimeToStartBraking;
    knockback_animation = look_animation("knockback");
    knockback_model = look_model("knockback");
}

void StunnedState::enter()
{
    event::dispatcher::dispatch(gameEvents::EndRunningEvent(owner().name().c_str()));
    if (properties)
        properties->invulnerable = true;
    // A fresh stun always lasts the full stun_duration, even when it starts again right after a
    // previous one.
    stun_timer = 0.0f;
    if (free_movement)
        free_movement->mTimeToStartBraking = 0.0f; // braking starts at once
    if (const PlayerMovementSM* player = PlayerMovementSM::of(*this); player && player->sound_emitter)
        audio::play_random_sound(*player->sound_emitter, mHurtSounds);

    show_look(animation, knockback_model, knockback_animation);
    if (animation)
        animation->loop() = false;
    // Pairs with give_back_playback_speed in exit through saved_anim_speed.
    take_playback_speed(animation, saved_anim_speed, mAnimSpeed);
    if (properties) {
        properties->can_move = false;
        properties->can_act = false;
    }
}

void StunnedState::update()
{
    stun_timer += Time::dt;
    // The value swings between 1 and 0. With mFlickerFrequency 3: t = 0 gives cos 0 = 1, so grey
    // is 1 (white); t = 1/6 s gives cos π = -1, so grey is 0; the cycle repeats three times a
    // second.
    const float grey = (std::cos(glm::two_pi<float>() * stun_timer * mFlickerFrequency) + 1.0f) / 2.0f;
    if (auto* renderable = owner().get_derived_from<Renderable>())
        renderable->set_color(math::Color(grey, grey, grey, 1.0f));

    // Without a free-movement state the stun never ends on its own.
    if (stun_timer >= stun_duration && free_movement) {
        machine().change_state(FreeMovementState::TYPE);
        // The inner state comes from this frame's input, so a player still steering resumes in
        // RunningAnim instead of standing idle.
        const bool moving = properties && properties->input && properties->input->moving;
        free_movement->inner_machine().change_state(moving ? RunningAnim::TYPE : IdleState::TYPE);
    }
    // Also in the frame of the switch: the knockback decays by mBrakeV every stunned frame.
    if (free_movement)
        free_movement->brake(free_movement->mBrakeV);
}

void StunnedState::exit()
{
    // Runs before the flags below, using the speed that enter saved.
    give_back_playback_speed(animation, saved_anim_speed);
    // Flashing then runs for mAfterStunInvulTime seconds at half the flicker rate (1.5 Hz with the
    // default 3). Invulnerable stays true, so there is no gap between the stun and the flashing.
    if (properties) {
        properties->flash_timer = 0.0f;
        properties->flash_duration = mAfterStunInvulTime;
        properties->flash_frequency = mFlickerFrequency / 2.0f;
        properties->flashing = true;
        properties->invulnerable = true;
    }
    if (free_movement)
        free_movement->mTimeToStartBraking = saved_braking_delay;
    if (auto* renderable = owner().get_derived_from<Renderable>())
        renderable->color().a = 1.0f;
    if (properties) {
        properties->can_move = true;
        properties->can_act = true;
    }
    // enter made the knockback play once; the states that follow expect looping animations.
    if (animation)
        animation->loop() = true;
}
