#pragma once

#include <glm/vec3.hpp>

namespace collision {

// A collider's shape in world space, as the overlap tests take it.
struct Shape {
    enum class Kind { box, sphere };

    Kind kind = Kind::box;
    glm::vec3 centre{0.0f};
    // Boxes: half of the size along each world axis.
    glm::vec3 half_extents{0.5f};
    // Spheres.
    float radius = 0.5f;

    static Shape box(const glm::vec3& centre, const glm::vec3& half_extents)
    {
        return {Kind::box, centre, half_extents, 0.0f};
    }
    static Shape sphere(const glm::vec3& centre, float radius) { return {Kind::sphere, centre, glm::vec3(radius), radius}; }
};

} // namespace collision
