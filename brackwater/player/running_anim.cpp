/*
 * A movement state that shows the player's walk or run look, switches to idle when the input stops
 * or to carrying when the hands are full, and raises dust. The dust emitter is spawned from an
 * archetype and parented to the player. It emits after the player has kept moving for an interval
 * that shrinks with speed. The playback speed found at enter is given back at exit.
 */
#include "player/running_anim.h"

#include "player/carrying_object_state.h"
#include "player/free_movement_state.h"
#include "player/idle_state.h"
#include "player/missing_object_report.h"
#include "player/player_input.h"
#include "player/player_movement_sm.h"
#include "player/player_properties.h"

#include <corvane/application/time.h>
#include <corvane/core/game_object.h>
#include <corvane/graphics/particle_emitter.h>
#include <corvane/physics/rigid_body.h>
#include <corvane/sm/state_machine.h>
#include <corvane/space/space.h>
#include <lintel/math/helpers.h>

#include <glm/geometric.hpp>

RTTI_DEFINE_TYPE(RunningAnim, SM::State);
PROPERTY_REGISTER(RunningAnim)
{
    using S = RunningAnim;
    property::PropertyVector& list = S::PROPERTIES;
    property::add_property(list, "mMovingEmitter", &S::mMovingEmitter);
    property::add_property(list, "mOffset", &S::mOffset);
    property::add_property(list, "mEmitTimeRun", &S::mEmitTimeRun);
    property::add_property(list, "mEmitTimeWalk", &S::mEmitTimeWalk);
    property::add_property(list, "mEmittingParticles", &S::mEmittingParticles);
    property::add_property(list, "mAnimSpeed", &S::mAnimSpeed);
    property::add_property(list, "mRunAnimSpeed", &S::mRunAnimSpeed);
}

namespace {
// A player that moved less than this since the last check stands still for the dust.
constexpr float DUST_STILL_TOLERANCE = 0.02f;
} // namespace

void RunningAnim::initialize()
{
    spawn_dust_emitter();
    animation = owner().get<AnimationComp>();
    walk_animation = look_animation("walk");
    walk_model = look_model("walk");
    run_animation = look_animation("run");
    run_model = look_model("run");
}

void RunningAnim::spawn_dust_emitter()
{
    core::GameObject& player = owner();
    // Spawned at the player's world position and moved by mOffset before parenting, so the emitter
    // then follows the player at that offset.
    dust_emitter = space().add_object_from_archetype(mMovingEmitter, player.world_transform().position);
    if (dust_emitter) {
        dust_emitter->transform().position += mOffset;
        // Follows the player at the offset from now on.
        dust_emitter->parent_to_and_keep_world_transform(&player);
        emitter = dust_emitter->get<ParticleEmitter>();
    }
    if (!emitter)
        report_missing_object("dust emitter",
                              "The player \"" + player.name() +
                                  "\" has no dust emitter: \"MovingEmitter\" of RunningAnim must name an "
                                  "archetype with a ParticleEmitter. The players raise no dust.");
}

void RunningAnim::enter()
{
    // Every entry starts on the walk look; showing_run set to false lets update switch to run in
    // the first frame if the player is already running.
    show_look(animation, walk_model, walk_animation);
    take_playback_speed(animation, saved_anim_speed, mAnimSpeed);
    showing_run = false;
}

float RunningAnim::dust_interval(float run_interval, float walk_interval) const
{
    const PlayerMovementSM* machine = PlayerMovementSM::of(*this);
    const auto* free_movement = machine && machine->properties ? machine->properties->free_movement : nullptr;
    // A missing link or a walk velocity that is not positive falls back to the walk interval,
    // which also avoids a division by zero.
    if (!free_movement || !machine->rigid_body || !(free_movement->mWalkVelocity > 0.0f))
        return walk_interval;
    // Not clamped: above walking speed the interval keeps shrinking.
    const float speed_ratio = glm::length(machine->rigid_body->velocity()) / free_movement->mWalkVelocity;
    // Example: with walk 0.4, run 0.2 and a walk velocity of 5, a speed of 0 gives 0.4, a speed of
    // 5 gives 0.2 and a speed of 10 gives 0.
    return walk_interval + (run_interval - walk_interval) * speed_ratio;
}

void RunningAnim::emit_dust(float& timer, float interval, std::uint64_t count)
{
    const glm::vec3 position = owner().transform().position;
    // The timer grows only while the player moved beyond the tolerance since the last call, and
    // standing still resets it, so dust needs an interval of continuous movement.
    if (!math::float_equal(position, last_position, DUST_STILL_TOLERANCE))
        timer += Time::dt;
    else
        timer = 0.0f;
    // The comparison is strict, so an interval of 0 or less emits on every frame with movement and
    // positive dt.
    if (timer > interval) {
        if (emitter)
            emitter->emit_particles(count);
        timer = 0.0f;
    }
    last_position = position;
}

void RunningAnim::update()
{
    emit_dust(emit_timer, dust_interval(mEmitTimeRun, mEmitTimeWalk), mEmittingParticles);

    const auto* properties = owner().get<PlayerProperties>();
    if (!properties || !properties->input)
        return;
    // Free hands wait for braking to bring the player to rest.
    if (properties->input->stopped)
        machine().change_state(IdleState::TYPE);
    else if (properties->carrying)
        machine().change_state(CarryingObjectState::TYPE);

    // Also in the frame the state was just left.
    const FreeMovementState* free_movement = properties->free_movement;
    const bool running = free_movement && free_movement->running;
    if (running && !showing_run) {
        show_look(animation, run_model, run_animation);
        if (animation)
            animation->playback_speed() = mRunAnimSpeed;
        showing_run = true;
    } else if (!running && showing_run) {
        show_look(animation, walk_model, walk_animation);
        if (animation)
            animation->playback_speed() = mAnimSpeed;
        showing_run = false;
    }
}

void RunningAnim::exit()
{
    // showing_run is left as it is; enter resets it.
    give_back_playback_speed(animation, saved_anim_speed);
}
