/*
 * Drives one attack as a state of the player's movement machine. enter pays stamina and starts the
 * look and a sound. update spawns the hit collider and the particles once, after mTimeToCreate,
 * and advances the angle counter until it is within tolerance of 2π, then resets the machine. exit
 * resumes regeneration, restores the playback speed and destroys whatever was spawned. The
 * collider takes its team from the player's PlayerInput so that AttackCollider spares teammates.
 */
#include "player/attack_state.h"

#include "player/attack_collider.h"
#include "player/free_movement_state.h"
#include "player/player_input.h"
#include "player/player_movement_sm.h"
#include "player/player_properties.h"
#include "player/player_stamina.h"

#include <corvane/application/time.h>
#include <corvane/audio/sound_emitter.h>
#include <corvane/core/game_object.h>
#include <corvane/sm/state_machine.h>
#include <corvane/space/space.h>

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

RTTI_DEFINE_TYPE(AttackState, SM::State);
PROPERTY_REGISTER(AttackState)
{
    using S = AttackState;
    property::PropertyVector& list = S::PROPERTIES;
    property::add_property(list, "mAngle", &S::mAngle);
    property::add_property(list, "mAttackSounds", &S::mAttackSounds);
    property::add_property(list, "mAttackCollider", &S::mAttackCollider);
    property::add_property(list, "mAttackColliderOffset", &S::mAttackColliderOffset);
    property::add_property(list, "mAttackParticles", &S::mAttackParticles);
    property::add_property(list, "mAttackParticlesOffset", &S::mAttackParticlesOffset);
    property::add_property(list, "mAnimSpeed", &S::mAnimSpeed);
    property::add_property(list, "mTimeToCreate", &S::mTimeToCreate);
}

namespace {

// Returns null if any link in the chain is missing, and every stamina step is then skipped.
PlayerStamina* stamina_of(const SM::State& state)
{
    const PlayerMovementSM* machine = PlayerMovementSM::of(state);
    const FreeMovementState* free_movement =
        machine && machine->properties ? machine->properties->free_movement : nullptr;
    return free_movement ? free_movement->stamina : nullptr;
}

// Spawns an effect of the attack at the player's world position plus the offset, as a child
// of the player that keeps its world place.
core::ObjectPtr spawn_child(core::GameObject& player, const resource::Interface<core::Archetype>& archetype,
                            const glm::vec3& offset)
{
    // child is null if the archetype could not be instantiated, and is then neither attached nor
    // used.
    core::ObjectPtr child =
        player.space().add_object_from_archetype(archetype, player.world_transform().position + offset);
    if (child)
        player.add_child_and_keep_world_transform(*child);
    return child;
}

} // namespace

void AttackState::initialize()
{
    animation = owner().get<AnimationComp>();
    attack_animation = look_animation("attack");
    attack_model = look_model("attack");
}

float AttackState::angle_step() const
{
    // mAngle > 0 is false for a NaN as well as for zero and negatives, so all three fall back to
    // the default.
    return mAngle > 0.0f ? mAngle : DEFAULT_ANGLE_STEP;
}

void AttackState::enter()
{
    if (PlayerStamina* stamina = stamina_of(*this)) {
        stamina->stamina -= stamina->attack_cost;
        stamina->attacking = true; // no regeneration during the attack
        // The cost is taken first so that check_exhausted sees the balance after paying.
        stamina->check_exhausted();
    }
    attack_timer = 0.0f;
    angle = 0.0f;
    // Cleared so that each attack spawns its collider and particles exactly once.
    spawned = false;
    show_look(animation, attack_model, attack_animation);
    // Paired with give_back_playback_speed in exit through the same saved_anim_speed.
    take_playback_speed(animation, saved_anim_speed, mAnimSpeed);
    if (const PlayerMovementSM* machine = PlayerMovementSM::of(*this); machine && machine->sound_emitter)
        audio::play_random_sound(*machine->sound_emitter, mAttackSounds);
}

void AttackState::update()
{
    attack_timer += Time::dt;
    // With the default 0.05 s at about 60 frames per second, the spawn comes on the third or
    // fourth frame.
    if (!spawned && attack_timer >= mTimeToCreate) {
        core::GameObject& player = owner();
        spawned_collider = spawn_child(player, mAttackCollider, mAttackColliderOffset);
        if (spawned_collider) {
            auto* collider = spawned_collider->get<AttackCollider>();
            const auto* input = player.get<PlayerInput>();
            // Without a collider component or input, the collider keeps its default team, red.
            if (collider && input)
                collider->team = input->mTeam;
        }
        spawned_particles = spawn_child(player, mAttackParticles, mAttackParticlesOffset);
        spawned = true;
    }

    // Worked example with a step of 0.1: after 62 frames angle is 6.2 and remaining is 0.083. The
    // 63rd frame adds just 0.083 (min keeps it from passing 2π). The 64th frame sees about 0
    // remaining and resets. That frame still adds a near-zero step; enter zeroes angle for the
    // next attack.
    const float remaining = glm::two_pi<float>() - angle;
    if (std::abs(remaining) < END_TOLERANCE)
        machine().reset();
    angle += std::min(angle_step(), remaining);
}

void AttackState::exit()
{
    if (PlayerStamina* stamina = stamina_of(*this))
        stamina->attacking = false;
    give_back_playback_speed(animation, saved_anim_speed);
    // Nothing in the archetypes ends these objects' lives, and a hit collider left on the
    // player would knock back everyone who touches it later.
    if (spawned_collider)
        spawned_collider->destroy();
    if (spawned_particles)
        spawned_particles->destroy();
    // Cleared so that a later exit does not destroy the same objects again.
    spawned_collider = nullptr;
    spawned_particles = nullptr;
}
