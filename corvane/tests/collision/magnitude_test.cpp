#include "../../src/collision/magnitude.h"

#include <glm/common.hpp>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The magnitude that results are built from is glm::abs to the bit, the sign of a zero and of a
// NaN included, so that no result changes; the one only compared may differ just there.
TEST(Magnitude, IsGlmAbsBitForBit)
{
    const float values[] = {0.0f,
                            -0.0f,
                            1.5f,
                            -1.5f,
                            std::numeric_limits<float>::denorm_min(),
                            -std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::quiet_NaN()};
    for (const float x : values) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(collision::detail::magnitude(x)), std::bit_cast<std::uint32_t>(glm::abs(x)))
            << x;
        const glm::vec3 compared = collision::detail::magnitudes_to_compare(glm::vec3(x, -x, 2.0f * x));
        const glm::vec3 exact = glm::abs(glm::vec3(x, -x, 2.0f * x));
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_TRUE(compared[axis] == exact[axis] || (std::isnan(compared[axis]) && std::isnan(exact[axis]))) << x;
    }
}

} // namespace
