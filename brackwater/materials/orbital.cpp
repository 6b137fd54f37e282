/*
 * Circles its object each frame around the local position captured at initialize, advancing the
 * angle by mRotationSpeed times the frame time.
 */
#include "materials/orbital.h"

#include <corvane/application/time.h>
#include <corvane/core/game_object.h>

#include <cmath>

RTTI_DEFINE_TYPE(Orbital, core::Component);
PROPERTY_REGISTER(Orbital)
{
    property::add_property(Orbital::PROPERTIES, "mAngle", &Orbital::mAngle);
    property::add_property(Orbital::PROPERTIES, "mRotationSpeed", &Orbital::mRotationSpeed);
    property::add_property(Orbital::PROPERTIES, "mDistance", &Orbital::mDistance);
}

void Orbital::initialize()
{
    centre = owner().transform().position;
}

void Orbital::update()
{
    mAngle += Time::dt * mRotationSpeed;
    glm::vec3& position = owner().transform().position;
    // At angle 0 the object sits mDistance along +x from the centre; at pi/2 it sits mDistance
    // along +z.
    position.x = centre.x + std::cos(mAngle) * mDistance;
    position.y = centre.y;
    position.z = centre.z + std::sin(mAngle) * mDistance;
}
