/*
 * Advances the angle by dt times the angular velocity and places the object on the circle in x and
 * z; y stays as it is.
 */
#include "player/player_attack_particle_movement.h"

#include <corvane/application/time.h>
#include <corvane/core/game_object.h>

#include <glm/gtc/constants.hpp>

#include <cmath>

RTTI_DEFINE_TYPE(PlayerAttackParticleMovement, core::Component);
PROPERTY_REGISTER(PlayerAttackParticleMovement)
{
    using C = PlayerAttackParticleMovement;
    property::PropertyVector& list = C::PROPERTIES;
    property::add_property(list, "mCenter", &C::mCenter);
    property::add_property(list, "mAngularVelocity", &C::mAngularVelocity);
    property::add_property(list, "mRadius", &C::mRadius);
    property::add_property(list, "mPhase", &C::mPhase);
}

void PlayerAttackParticleMovement::update()
{
    mPhase += Time::dt * mAngularVelocity;
    if (mPhase >= glm::two_pi<float>())
        mPhase -= glm::two_pi<float>();
    glm::vec3& position = owner().transform().position;
    // With radius 2, centre (1, 0) and phase π/2, the object sits at x 1, z 2.
    position.x = std::cos(mPhase) * mRadius + mCenter.x;
    position.z = std::sin(mPhase) * mRadius + mCenter.y;
}
