/*
 * Builds a box from its centre and size, taking negative sizes as positive.
 */
#include <corvane/collision/aabb.h>

#include <glm/common.hpp>

namespace collision {

AABB::AABB(const glm::vec3& centre, const glm::vec3& size)
{
    const glm::vec3 half = glm::abs(size) * 0.5f;
    min = centre - half;
    max = centre + half;
}

} // namespace collision
