#pragma once

#include <glm/common.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace collision {

// A collider's shape in world space, as the overlap tests take it.
struct Shape {
    enum class Kind { box, sphere, oriented_box };

    Kind kind = Kind::box;
    glm::vec3 centre{0.0f};
    // Boxes: half of the size along each world axis. Oriented boxes: how far the box reaches
    // along each world axis (the half size of its world bounds).
    glm::vec3 half_extents{0.5f};
    // Spheres.
    float radius = 0.5f;
    // Oriented boxes: the box's own axes in world space (unit columns) and its half size
    // along each of them.
    glm::mat3 axes{1.0f};
    glm::vec3 half_size{0.5f};

    static Shape box(const glm::vec3& centre, const glm::vec3& half_extents)
    {
        return {Kind::box, centre, half_extents, 0.0f};
    }
    static Shape sphere(const glm::vec3& centre, float radius) { return {Kind::sphere, centre, glm::vec3(radius), radius}; }
    static Shape oriented_box(const glm::vec3& centre, const glm::vec3& half_size, const glm::mat3& axes)
    {
        glm::vec3 reach(0.0f);
        for (int axis = 0; axis < 3; ++axis)
            reach += glm::abs(axes[axis]) * half_size[axis];
        return {Kind::oriented_box, centre, reach, 0.0f, axes, half_size};
    }
};

} // namespace collision
