/*
 * Runs each player's hearts. initialize records the spawn point, hooks explosions and finds the
 * heart sprites. take_damage and on_explosion lower health and hide hearts. update fades full
 * hearts, refills them after a quiet spell, keeps them beside the player and calls die at zero
 * health. die queues the death effect's trip and the respawn on an action queue, then at once
 * refills health and parks the player, so the queued steps run later while health is already full.
 */
#include "player/health_system.h"

#include "framework/elapsed_fraction.h"
#include "items/explosion.h"
#include "player/missing_object_report.h"
#include "player/player_pick_throw.h"
#include "player/player_properties.h"
#include "player/player_stamina.h"

#include <corvane/application/time.h>
#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>
#include <corvane/graphics/particle_emitter.h>
#include <corvane/graphics/sprite.h>
#include <corvane/interpolation/action_queue.h>
#include <corvane/interpolation/gettor_settor_action.h>
#include <corvane/physics/rigid_body.h>
#include <corvane/space/space.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <string>

RTTI_DEFINE_TYPE(HealthSystem, core::Component);
PROPERTY_REGISTER(HealthSystem)
{
    using C = HealthSystem;
    property::PropertyVector& list = C::PROPERTIES;
    property::add_property(list, "mRegenerationTime", &C::mRegenerationTime);
    property::add_property(list, "mDeathEmitter", &C::mDeathEmitter);
    property::add_property(list, "mEmitterFirstWaitDuration", &C::mEmitterFirstWaitDuration);
    property::add_property(list, "mEmitterMovementDuration", &C::mEmitterMovementDuration);
    property::add_property(list, "mEmitterSecondWaitDuration", &C::mEmitterSecondWaitDuration);
    property::add_property(list, "mDeathPenalty", &C::mDeathPenalty);
    property::add_property(list, "mIconOffset", &C::mIconOffset);
    property::add_property(list, "mIconSpacing", &C::mIconSpacing);
}

namespace {
// The death effect's trip back to the spawn point.
using EffectTrip = interpolation::GettorSettorInterpolationAction<glm::vec3, interpolation::cubic,
                                                                  interpolation::GetPosition,
                                                                  interpolation::SetPosition>;
// Index i names the child whose Sprite lands in hearts[i], so H1 is the first heart shown and the
// last one hidden.
constexpr const char* HEART_NAMES[HealthSystem::MAX_HEARTS] = {"H1", "H2", "H3"};
} // namespace

void HealthSystem::initialize()
{
    // Explosions arrive through the owner's own event handler.
    owner().event_handler().register_handler(&HealthSystem::on_explosion, this);
    health = max_health;
    // Read once here, from the object's transform, and reused by every later respawn.
    spawn_position = owner().transform().position;
    find_hearts();
}

void HealthSystem::find_hearts()
{
    const core::ObjectPtr feedback = space().find_object(PlayerStamina::FEEDBACK_NAME);
    if (!feedback) {
        report_missing_object(PlayerStamina::FEEDBACK_NAME,
                              std::string("The level has no object \"") + PlayerStamina::FEEDBACK_NAME +
                                  "\": the players' stamina bars and hearts are not shown.");
        return;
    }
    // For a player named "P1" the hearts object is "H_P1".
    const std::string hearts_name = HEARTS_PREFIX + owner().name();
    const core::GameObject* hearts_object = feedback->find_child_by_name(hearts_name);
    bool complete = hearts_object != nullptr;
    // A missing heart leaves its slot null, which the other methods skip, and marks the set
    // incomplete; the report's topic is the same for every player, so one error box covers them
    // all.
    for (int i = 0; i < MAX_HEARTS; ++i) {
        const core::GameObject* heart = hearts_object ? hearts_object->find_child_by_name(HEART_NAMES[i]) : nullptr;
        hearts[i] = heart ? heart->get<Sprite>() : nullptr;
        complete = complete && hearts[i] != nullptr;
    }
    if (!complete)
        report_missing_object("hearts", std::string("\"") + PlayerStamina::FEEDBACK_NAME + "\" lacks the hearts of \"" +
                                            owner().name() + "\": it needs the child \"" + hearts_name +
                                            "\" with the children \"H1\", \"H2\" and \"H3\", each with a Sprite. "
                                            "Missing hearts are not shown.");
}

void HealthSystem::show_hearts(bool visible)
{
    // The min keeps the loop inside the array even if max_health grows past MAX_HEARTS.
    for (int i = 0; i < std::min(max_health, MAX_HEARTS); ++i)
        if (hearts[i])
            hearts[i]->set_visible(visible);
}

void HealthSystem::set_hearts_alpha(float alpha)
{
    for (int i = 0; i < std::min(max_health, MAX_HEARTS); ++i)
        if (hearts[i])
            hearts[i]->color().a = alpha;
}

void HealthSystem::update()
{
    const float dt = Time::dt;
    // Full hearts linger hide_delay seconds, then fade over fade_duration: 0.25 s into a 0.5 s
    // fade the alpha is 0.5.
    if (health == max_health) {
        if (!fading) {
            full_timer += dt;
            if (full_timer >= hide_delay)
                fading = true;
        }
        if (fading && fade_timer < fade_duration) {
            fade_timer += dt;
            set_hearts_alpha(1.0f - fade_timer / fade_duration);
        }
    }

    // die refills health, so it runs once per death.
    if (health <= 0)
        die();

    // The timer runs at full health too, and take_damage resets it, so hearts return
    // mRegenerationTime seconds after the last hit.
    regen_timer += dt;
    if (regen_timer >= mRegenerationTime) {
        regen_timer = 0.0f;
        health = max_health;
        show_hearts(true);
    }

    const glm::vec3 player_position = owner().transform().position;
    // Heart i sits at the player plus mIconOffset plus i times mIconSpacing along z: with the
    // defaults and the player at the origin, the third heart is at (-1.5, 0.3, 0.4). A parked
    // player takes its hearts along.
    for (int i = 0; i < std::min(max_health, MAX_HEARTS); ++i)
        if (hearts[i])
            hearts[i]->owner().transform().position =
                player_position + mIconOffset + glm::vec3(0.0f, 0.0f, static_cast<float>(i) * mIconSpacing);
}

void HealthSystem::die()
{
    core::GameObject& player = owner();
    const core::ObjectPtr effect = space().add_object_from_archetype(mDeathEmitter, player.transform().position);

    // A carrying player lets go of its object through its pick sensor child before it is parked.
    if (const auto* properties = player.get<PlayerProperties>(); properties && properties->carrying)
        if (core::GameObject* sensor = player.find_child_by_name(Player_Pick_Throw::SENSOR_NAME))
            if (auto* pick_throw = sensor->get<Player_Pick_Throw>())
                pick_throw->throw_object(false, glm::vec3(0.0f));

    // The queue's steps run in order after this method returns: wait, the effect's trip to the
    // spawn point, respawn, wait, removal of the effect.
    interpolation::ActionQueue& queue = player.add_action_queue();
    queue.wait(mEmitterFirstWaitDuration);
    // A trip shorter than a frame arrives in one.
    queue.add_action(std::make_unique<EffectTrip>(glm::vec3(0.0f), spawn_position, interpolation::GetPosition{effect},
                                                  interpolation::SetPosition{effect},
                                                  move_duration(mEmitterMovementDuration)));
    // The player and the effect are held by object pointers and checked, so a step whose object is
    // gone is skipped; the velocity is zeroed so the player does not keep its speed at the spawn
    // point.
    queue.add_function([player = player.self(), spawn = spawn_position, effect] {
        if (player) {
            player->transform().position = spawn;
            if (auto* body = player->get<phy::RigidBody>())
                body->velocity() = glm::vec3(0.0f);
        }
        if (effect)
            if (auto* emitter = effect->get<ParticleEmitter>())
                emitter->play(false);
    });
    queue.wait(mEmitterSecondWaitDuration);
    queue.add_function([effect] {
        if (effect)
            effect->destroy();
    });

    // Refilled at once, so update does not call die again while the player waits parked.
    health = max_health;
    full_timer = 0.0f;
    show_hearts(true);
    player.transform().position = glm::vec3(PARKING_COORDINATE);
    // Each death lengthens later trips: with the defaults the first trip takes 1 s, the second 2
    // s, the third 3 s.
    mEmitterMovementDuration += mDeathPenalty;
}

void HealthSystem::take_damage(int amount)
{
    // A player whose health already reached zero takes no more damage before die refills it.
    if (health <= 0)
        return;
    if (health == max_health) {
        // The first damage after full shows the hearts again.
        fading = false;
        full_timer = 0.0f;
        fade_timer = 0.0f;
        set_hearts_alpha(1.0f);
    }
    // Only the heart at index health - 1 is hidden: at health 3 that is H3, leaving two shown.
    const int last_visible = health - 1;
    if (last_visible >= 0 && last_visible < MAX_HEARTS && hearts[last_visible])
        hearts[last_visible]->set_visible(false);
    health -= amount;
    regen_timer = 0.0f;
}

void HealthSystem::on_explosion(const Explosion& event)
{
    // Only a player strictly inside the radius, by world position, is hit.
    if (glm::distance(owner().world_transform().position, event.centre) >= event.radius)
        return;
    // All hearts are hidden here because take_damage hides only one.
    show_hearts(false);
    take_damage(max_health); // the player dies on its next update
}
