#pragma once

#include "framework/random_sound.h"
#include "framework/registration.h"
#include "player/player_look.h"

#include <corvane/core/archetype.h>
#include <corvane/core/object_ptr.h>

#include <glm/vec3.hpp>

// The player's attack: costs stamina, plays its look and a sound and, shortly after its start,
// spawns a hit collider (AttackCollider) and a circling particle effect as children of the
// player. It ends when an angle counter, advanced per frame, has run through a full turn.
class AttackState : public SM::State {
    RTTI_DECLARE_TYPE(AttackState)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // The attack ends once the counter is this close to a full turn.
    static constexpr float END_TOLERANCE = 0.05f;
    // The step used when the data's step would never end the attack (0, negative, not a number).
    static constexpr float DEFAULT_ANGLE_STEP = 0.1f;

    void initialize() override;
    void enter() override;
    void update() override;
    void exit() override;

    // The per-frame step the counter advances by.
    float angle_step() const;

    float mAngle = 0.1f;         // radians per frame
    float mTimeToCreate = 0.05f; // seconds from the start to the spawning
    float attack_timer = 0.0f;
    bool spawned = false;
    float mAnimSpeed = 10.0f;
    float saved_anim_speed = 1.0f;
    audio::SoundList mAttackSounds; // one plays at each attack
    float angle = 0.0f;             // the counter; the attack lasts until it reaches 2π
    AnimationRef attack_animation;
    ModelRef attack_model;
    resource::Interface<core::Archetype> mAttackCollider;
    resource::Interface<core::Archetype> mAttackParticles;
    glm::vec3 mAttackColliderOffset{0.0f};  // from the player's world position, world axes
    glm::vec3 mAttackParticlesOffset{0.0f}; // from the player's world position, world axes
    AnimationComp* animation = nullptr;

private:
    // The hit collider and the particles of this attack, removed when it ends.
    core::ObjectPtr spawned_collider;
    core::ObjectPtr spawned_particles;
};
