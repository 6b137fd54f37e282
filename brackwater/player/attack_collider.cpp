/*
 * Applies an attack's hit to the players its collider overlaps. Each persisted collision passes
 * through filters in turn: the player tag, a movement machine with properties, invulnerability, a
 * ghost collider, the attacker itself and the team. A player that passes all of them is knocked
 * back away from the collider's world position and loses one health.
 */
#include "player/attack_collider.h"

#include "player/health_system.h"
#include "player/player_input.h"
#include "player/player_movement_sm.h"
#include "player/player_properties.h"

#include <corvane/collision/collider.h>
#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>

RTTI_DEFINE_TYPE(AttackCollider, core::Component);
PROPERTY_REGISTER(AttackCollider)
{
    property::add_property(AttackCollider::PROPERTIES, "mKnockbackForce", &AttackCollider::mKnockbackForce);
}

void AttackCollider::initialize()
{
    owner().event_handler().register_handler(&AttackCollider::on_collision_persisted, this);
}

// Persisted collisions arrive on every frame of overlap, not only the first.
void AttackCollider::on_collision_persisted(const collision::CollisionPersisted& event)
{
    core::GameObject* other = event.other_object().get();
    if (!other || other->tag() != PLAYER_TAG)
        return;
    auto* machine = other->get<PlayerMovementSM>();
    if (!machine || !machine->properties || machine->properties->invulnerable)
        return;
    if (!event.other_collider() || event.other_collider()->is_ghost())
        return; // a working player
    // AttackState spawns this collider as a child of the attacking player, so the parent is the
    // attacker.
    if (other == owner().parent())
        return; // the attacker itself
    const auto* input = other->get<PlayerInput>();
    // A player without PlayerInput is never hit.
    if (!input || input->mTeam == team)
        return;

    // The stun makes the player invulnerable at once, so one attack hits a player once.
    machine->knockback(owner().world_transform().position, mKnockbackForce);
    // A player without a HealthSystem is only knocked back.
    if (auto* health = other->get<HealthSystem>())
        health->take_damage(1);
}
