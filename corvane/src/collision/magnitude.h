#pragma once

#include <glm/vec3.hpp>

#include <bit>
#include <cmath>
#include <cstdint>

namespace collision::detail {

// glm::abs bit for bit (x >= 0 ? x : -x, so -0 stays -0 and a NaN's sign flips), without its
// branch: the overlap tests of a large scene meet signs no predictor can foretell.
inline float magnitude(float x)
{
    const auto flip = static_cast<std::uint32_t>(!(x >= 0.0f)) << 31;
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(x) ^ flip);
}

// The magnitudes of a vector's parts for comparing, also without a branch: they may differ
// from glm::abs only in the sign of a zero or a NaN, which no comparison tells apart.
inline glm::vec3 magnitudes_to_compare(const glm::vec3& v)
{
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

} // namespace collision::detail
