#pragma once

#include <corvane/export.h>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace collision {

// An axis-aligned box, built from its centre and its full size (negative sizes count as
// their magnitude, as a mirrored scale still covers the same space).
struct CORVANE_API AABB {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    AABB() = default;
    AABB(const glm::vec3& centre, const glm::vec3& size);
    // Inline: the physics makes one for every collider every frame.
    static AABB from_corners(const glm::vec3& a, const glm::vec3& b)
    {
        AABB box;
        box.min = glm::min(a, b);
        box.max = glm::max(a, b);
        return box;
    }

    glm::vec3 centre() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    glm::vec3 half_extents() const { return (max - min) * 0.5f; }
};

} // namespace collision
