#include "materials/acorn.h"

#include "framework/elapsed_fraction.h"

#include <corvane/application/time.h>
#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>
#include <corvane/physics/rigid_body.h>

RTTI_DEFINE_TYPE(Acorn, core::Component);
PROPERTY_REGISTER(Acorn)
{
    property::add_property(Acorn::PROPERTIES, "mMinY", &Acorn::mMinY);
}

namespace {

// The spin falls linearly from 500 to 20 degrees per second over the spin's duration.
constexpr float SPIN_RANGE_DEGREES = 480.0f;
constexpr float SPIN_END_DEGREES = 20.0f;
constexpr float RADIANS_PER_DEGREE = 0.017453292f;

} // namespace

void Acorn::initialize()
{
    rigid_body = owner().get<phy::RigidBody>();
    owner().event_handler().register_handler(&Acorn::on_drop, this);
}

void Acorn::update()
{
    if (!in_play)
        return;
    math::Transform& transform = owner().transform();
    if (transform.position.y < mMinY) {
        transform.position.y = mMinY;
        if (rigid_body)
            rigid_body->velocity() = glm::vec3(0.0f);
    }
    spin_time += Time::dt;
    // Not clamped: a spin that lasts longer keeps slowing and then turns the other way. A spin
    // of no duration, or shorter than a frame, is over at once.
    const float slowed = elapsed_fraction(spin_time, spin_duration);
    const float degrees_per_second = (1.0f - slowed) * SPIN_RANGE_DEGREES + SPIN_END_DEGREES;
    transform.rotate_y_local(Time::dt * degrees_per_second * RADIANS_PER_DEGREE);
}

void Acorn::on_drop(const DropEvent&)
{
    holder = nullptr;
}
