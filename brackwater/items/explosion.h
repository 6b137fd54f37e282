#pragma once

#include <corvane/core/object_ptr.h>
#include <corvane/event/event.h>

#include <glm/vec3.hpp>

// A bomb went off; raised to every subscriber. Each handler tests its own reach.
struct Explosion : event::Event {
    Explosion() = default;
    Explosion(const glm::vec3& centre_, float knockback_, float radius_, core::ObjectPtr bomb_)
        : centre(centre_), knockback(knockback_), radius(radius_), bomb(bomb_)
    {
    }

    glm::vec3 centre{0.0f}; // the bomb's world position when it exploded
    float knockback = 0.0f;
    float radius = 0.0f;
    core::ObjectPtr bomb; // the exploding bomb's object
};
