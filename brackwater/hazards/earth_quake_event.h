#pragma once

#include <corvane/event/event.h>

#include <glm/vec3.hpp>

// The mole's earthquake has begun: raised to every subscriber, so that what stands within the
// radius of the centre can suffer from it.
struct EarthQuakeEvent : event::Event {
    EarthQuakeEvent(float radius_, float shake_time_, const glm::vec3& centre_)
        : radius(radius_), shake_time(shake_time_), centre(centre_)
    {
    }

    float radius = 1.0f;
    float shake_time = 1.0f; // seconds
    glm::vec3 centre{0.0f};
};
