#pragma once

#include "framework/registration.h"

#include <glm/vec2.hpp>

// Circles its object around a centre in its parent's horizontal plane: the attack's particles
// around the attacker.
class PlayerAttackParticleMovement : public core::Component {
    RTTI_DECLARE_TYPE(PlayerAttackParticleMovement)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void update() override;

    glm::vec2 mCenter{0.0f};        // x is the parent's local x, y its local z
    float mAngularVelocity = 1.0f;  // radians per second
    float mRadius = 1.0f;
    float mPhase = 0.0f;            // the current angle; the data gives the starting one
};
