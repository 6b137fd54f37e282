#pragma once

#include <corvane/export.h>

#include <glm/gtc/quaternion.hpp>

namespace interpolation {

// Blend of two rotations along the shorter way: the normalised component-wise blend of a
// and b (b negated when they lie in opposite hemispheres). t outside [0, 1] extrapolates.
CORVANE_API glm::quat lerp(const glm::quat& a, const glm::quat& b, float t);

namespace detail {
// start + (end − start) · factor, component-wise for numbers and vectors, lerp for rotations.
template <class T>
T blend(const T& start, const T& end, float factor)
{
    return start + (end - start) * factor;
}
inline glm::quat blend(const glm::quat& start, const glm::quat& end, float factor)
{
    return lerp(start, end, factor);
}
} // namespace detail

} // namespace interpolation
