/*
 * Checks utils::clamped_cast from floats and doubles to integer types: in-range inputs truncate
 * toward zero, inputs beyond the target's range (infinities included) clamp to its nearest limit,
 * and NaN gives zero.
 */
#include <corvane/utils/clamped_cast.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

TEST(ClampedCast, TruncatesInRangeAndClampsTheRest)
{
    struct Case {
        float value;
        int as_int;
        std::uint32_t as_unsigned;
        std::int64_t as_long;
    };
    constexpr int MAX = std::numeric_limits<int>::max();
    constexpr int MIN = std::numeric_limits<int>::min();
    constexpr std::uint32_t UMAX = std::numeric_limits<std::uint32_t>::max();
    constexpr std::int64_t LMAX = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t LMIN = std::numeric_limits<std::int64_t>::min();
    // At 2147483648.0f, which is 2^31, int clamps to 2147483647 while uint32 and int64 hold it
    // exactly; negative inputs clamp unsigned results to 0.
    const Case cases[] = {
        {3.9f, 3, 3u, 3},
        {-3.9f, -3, 0u, -3},
        {-0.5f, 0, 0u, 0},
        {2147483520.0f, 2147483520, 2147483520u, 2147483520}, // the largest float below 2^31
        {2147483648.0f, MAX, 2147483648u, 2147483648},
        {-2147483648.0f, MIN, 0u, -2147483648LL},
        {-2147483904.0f, MIN, 0u, -2147483904LL},
        {4294967296.0f, MAX, UMAX, 4294967296LL},
        {1e30f, MAX, UMAX, LMAX},
        {-1e30f, MIN, 0u, LMIN},
        {INF, MAX, UMAX, LMAX},
        {-INF, MIN, 0u, LMIN},
        {NOT_A_NUMBER, 0, 0u, 0},
    };
    for (const Case& c : cases) {
        // Puts the input value in any failure message, since every row runs the same three checks.
        SCOPED_TRACE(c.value);
        EXPECT_EQ(utils::clamped_cast<int>(c.value), c.as_int);
        EXPECT_EQ(utils::clamped_cast<std::uint32_t>(c.value), c.as_unsigned);
        EXPECT_EQ(utils::clamped_cast<std::int64_t>(c.value), c.as_long);
    }
}

TEST(ClampedCast, DoublesAndSmallIntegers)
{
    EXPECT_EQ(utils::clamped_cast<std::uint64_t>(1e300), std::numeric_limits<std::uint64_t>::max());
    // 18446744073709549568 is 2^64 minus 2048, the largest double below 2^64, so it converts
    // exactly instead of clamping.
    EXPECT_EQ(utils::clamped_cast<std::uint64_t>(18446744073709549568.0), 18446744073709549568ull);
    // Truncation comes before the range check: 127.9 becomes 127 and -128.9 becomes -128, both in
    // range.
    EXPECT_EQ(utils::clamped_cast<std::int8_t>(127.9), 127);
    EXPECT_EQ(utils::clamped_cast<std::int8_t>(128.0), 127);
    EXPECT_EQ(utils::clamped_cast<std::int8_t>(-128.9), -128);
    EXPECT_EQ(utils::clamped_cast<std::int8_t>(-129.0), -128);
    EXPECT_EQ(utils::clamped_cast<std::uint8_t>(255.5), 255);
    EXPECT_EQ(utils::clamped_cast<std::uint8_t>(-0.99), 0);
}

} // namespace
