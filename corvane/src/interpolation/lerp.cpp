#include <corvane/interpolation/lerp.h>

#include <glm/gtc/quaternion.hpp>

namespace interpolation {

glm::quat lerp(const glm::quat& a, const glm::quat& b, float t)
{
    // q and −q are one rotation: blend towards the nearer one.
    const glm::quat end = glm::dot(a, b) < 0.0f ? -b : b;
    const glm::quat blended = a * (1.0f - t) + end * t;
    const float length = glm::length(blended);
    return length > 0.0f ? blended / length : a;
}

} // namespace interpolation
