#pragma once

#include "framework/registration.h"
#include "player/team.h"

#include <corvane/collision/collision_event.h>

// The hit collider of an attack: knocks back and hurts every player of the other team that it
// overlaps, unless that player is invulnerable or working (a ghost collider).
class AttackCollider : public core::Component {
    RTTI_DECLARE_TYPE(AttackCollider)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr int PLAYER_TAG = 2;

    void initialize() override;
    void on_collision_persisted(const collision::CollisionPersisted& event);

    Team team = Team::red; // the attacker's, written when the attack spawns it; not serialised
    float mKnockbackForce = 100.0f;
};
