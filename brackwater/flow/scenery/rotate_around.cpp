/*
 * Circles the object, in the XZ plane, about the world position of the object named mTarget, at
 * mAngularVelocity radians per second, and turns it about Y to match. initialize measures the
 * centre and radius once; update then advances the angle and places the object on the circle.
 */
#include "flow/scenery/rotate_around.h"

#include <corvane/application/time.h>
#include <corvane/core/game_object.h>
#include <corvane/space/space.h>

#include <cmath>

RTTI_DEFINE_TYPE(RotateAround, core::Component);
PROPERTY_REGISTER(RotateAround)
{
    property::add_property(RotateAround::PROPERTIES, "mTarget", &RotateAround::mTarget);
    property::add_property(RotateAround::PROPERTIES, "mAngularVelocity", &RotateAround::mAngularVelocity);
}

void RotateAround::initialize()
{
    const core::ObjectPtr target = space().find_object(mTarget);
    if (!target)
        return;
    const glm::vec3 middle = target->world_transform().position;
    const glm::vec3 own = owner().world_transform().position;
    centre = {middle.x, middle.z};
    // The radius is the horizontal distance only: an owner at (3, y, 4) around a target at the
    // origin gives 5. The centre keeps X in .x and Z in .y.
    radius = std::sqrt((own.x - centre.x) * (own.x - centre.x) + (own.z - centre.y) * (own.z - centre.y));
}

void RotateAround::update()
{
    // Written as a negated comparison, so a NaN radius stops the motion too.
    if (!(radius > 0.0f))
        return;
    const float step = Time::dt * mAngularVelocity;
    angle += step;
    if (angle > FULL_TURN)
        angle -= FULL_TURN;
    math::Transform& local = owner().transform();
    local.position.x = std::cos(angle) * radius + centre.x;
    local.position.z = std::sin(angle) * radius + centre.y;
    // Turning by the negative of the orbit step makes the facing follow the orbit, so the same
    // side stays toward the centre.
    local.rotate_y(-step);
}
