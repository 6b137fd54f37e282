/*
 * Tests the math helpers. They cover stepping an index around a ring, and tolerance comparisons of
 * glm vectors and quaternions, where equal means the difference is strictly below the tolerance.
 * They also cover quaternion turns about an axis or about the quaternion's own axes, turning a
 * point around a pivot, and look_at building a rotation from eye, target and up. The remaining
 * checks are small vector utilities and the stream format used in failure messages.
 */
#include <lintel/math/helpers.h>

#include <glm/gtc/constants.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Tolerance for results that come from trigonometry, where exact equality would fail.
constexpr float TIGHT = 1e-5f;
// glm::quat takes w first, so this is the rotation that turns nothing.
const glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

void expect_near(const glm::vec3& actual, const glm::vec3& expected)
{
    // The message relies on the stream operators checked in StreamFormat.
    EXPECT_TRUE(math::float_equal(actual, expected, TIGHT)) << "actual " << actual << ", expected " << expected;
}

struct RingCase {
    std::size_t i;
    std::size_t n;
    std::size_t next;
    std::size_t previous;
};

TEST(CircularIndex, StepsAroundTheRing)
{
    const RingCase cases[] = {
        {0, 1, 0, 0}, {0, 5, 1, 4}, {2, 5, 3, 1}, {4, 5, 0, 3}, {0, 2, 1, 1}, {1, 2, 0, 0},
    };
    for (const RingCase& c : cases) {
        EXPECT_EQ(math::increment_circular(c.i, c.n), c.next) << c.i << " of " << c.n;
        EXPECT_EQ(math::decrement_circular(c.i, c.n), c.previous) << c.i << " of " << c.n;
    }
}

// 1.0 and 1.25 differ by exactly 0.25, so the tolerance's own value is the edge.
TEST(FloatCompare, ExactlyTheToleranceApartIsNotEqual)
{
    const float at = 0.25f;
    // nextafter gives the smallest float above 0.25. Failing at 0.25 and passing one step above
    // shows the comparison is a strict less-than.
    const float above = std::nextafter(at, 1.0f);
    for (int component = 0; component < 4; ++component) {
        glm::vec4 a(1.0f), b(1.0f);
        b[component] = 1.25f;
        // The vec2 and vec3 forms keep only the leading components, so they are checked only while
        // the changed component falls inside them.
        if (component < 2) {
            EXPECT_FALSE(math::float_equal(glm::vec2(a), glm::vec2(b), at));
            EXPECT_TRUE(math::float_equal(glm::vec2(a), glm::vec2(b), above));
        }
        if (component < 3) {
            EXPECT_FALSE(math::float_equal(glm::vec3(a), glm::vec3(b), at));
            EXPECT_TRUE(math::float_equal(glm::vec3(a), glm::vec3(b), above));
        }
        // w is taken from a.w, so over the loop each of the quaternion's four components is the
        // one that differs.
        const glm::quat qa(a.w, a.x, a.y, a.z), qb(b.w, b.x, b.y, b.z);
        EXPECT_FALSE(math::float_equal(qa, qb, at)) << "component " << component;
        EXPECT_TRUE(math::float_equal(qa, qb, above)) << "component " << component;
    }
}

TEST(FloatCompare, ZeroNeedsEveryMagnitudeStrictlyBelowTolerance)
{
    EXPECT_FALSE(math::float_zero(glm::vec2(0.0f, 0.25f), 0.25f));
    EXPECT_FALSE(math::float_zero(glm::vec3(-0.25f, 0.0f, 0.0f), 0.25f));
    EXPECT_TRUE(math::float_zero(glm::vec3(-0.24f, 0.24f, 0.0f), 0.25f));
    EXPECT_TRUE(math::float_zero(glm::vec2(0.24f, -0.24f), 0.25f));
}

TEST(FloatCompare, ZeroQuaternionMeansNoRotation)
{
    EXPECT_TRUE(math::float_zero(IDENTITY, TIGHT));
    // The components are compared against the identity, so the sign-flipped quaternion is not zero
    // even though it is the same rotation.
    EXPECT_FALSE(math::float_zero(glm::quat(-1.0f, 0.0f, 0.0f, 0.0f), TIGHT));  // same turn, other sign
    EXPECT_FALSE(math::float_zero(glm::quat(0.75f, 0.0f, 0.0f, 0.0f), 0.25f));  // w - 1 exactly at tolerance
    EXPECT_FALSE(math::float_zero(glm::quat(1.0f, 0.0f, 0.25f, 0.0f), 0.25f));
}

TEST(Turns, AxisAngleTurnsByTheGivenTurnFirst)
{
    // A quarter turn about X, applied to the identity.
    const glm::quat quarter_about_x = math::rotate_x(IDENTITY, glm::half_pi<float>());
    // r about Y takes +Z to +X first; the X turn then leaves +X alone.
    const glm::quat combined = math::axis_angle(quarter_about_x, glm::half_pi<float>(), glm::vec3(0, 1, 0));
    expect_near(combined * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0));
    // axis_angle about the Y axis gives the same result as rotate_y from the same start.
    EXPECT_TRUE(math::float_equal(combined, math::rotate_y(quarter_about_x, glm::half_pi<float>()), TIGHT));
}

TEST(Turns, AxisIsNormalisedOnlyWhenClearlyOffUnitLength)
{
    const float angle = 1.0f;
    // An axis of length 3 is normalised, so the result equals a turn about the unit Y axis.
    const glm::quat long_axis = math::axis_angle(IDENTITY, angle, glm::vec3(0, 3, 0));
    EXPECT_TRUE(math::float_equal(long_axis, math::rotate_y(IDENTITY, angle), TIGHT));

    // Within 0.001 of unit length the axis is taken as it is.
    const glm::quat nearly_unit = math::axis_angle(IDENTITY, angle, glm::vec3(0, 1.0005f, 0));
    // The quaternion's y component is axis.y * sin(angle / 2). The un-normalised 1.0005 therefore
    // shows up in it directly.
    EXPECT_FLOAT_EQ(nearly_unit.y, 1.0005f * std::sin(angle / 2));
}

TEST(Turns, RotateXYZTurnAboutTheQuaternionsOwnAxes)
{
    const glm::quat yawed = math::rotate_y(IDENTITY, glm::half_pi<float>());
    // After a quarter yaw the own X axis is world -Z; pitching about it moves +Y to +X.
    expect_near(math::rotate_x(yawed, glm::half_pi<float>()) * glm::vec3(0, 1, 0), glm::vec3(1, 0, 0));
    expect_near(math::rotate_z(IDENTITY, glm::half_pi<float>()) * glm::vec3(1, 0, 0), glm::vec3(0, 1, 0));
}

TEST(Turns, RotateAroundAPivot)
{
    // A quarter turn about Y through the origin takes +X to -Z.
    expect_near(math::rotate_around(glm::vec3(1, 0, 0), glm::vec3(0), glm::vec3(0, 1, 0), glm::half_pi<float>()),
                glm::vec3(0, 0, -1));
    // The point is one unit from the pivot along X. A half turn about Y through the pivot lands
    // one unit on the other side, and the axis (0, 2, 0) need not be unit length.
    expect_near(math::rotate_around(glm::vec3(2, 1, 0), glm::vec3(1, 1, 0), glm::vec3(0, 2, 0), glm::pi<float>()),
                glm::vec3(0, 1, 0));
    // Relative to the pivot the point is (0, 0, 1). A quarter turn about X takes that to (0, -1,
    // 0), which is (1, -1, 0) after adding the pivot back.
    expect_near(math::rotate_around(glm::vec3(1, 0, 1), glm::vec3(1, 0, 0), math::rotate_x(IDENTITY, glm::half_pi<float>())),
                glm::vec3(1, -1, 0));
}

struct LookAtCase {
    glm::vec3 eye;
    glm::vec3 target;
    glm::vec3 up;
};

TEST(LookAt, MapsForwardOntoTheTargetAndUpOntoUp)
{
    const LookAtCase cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 0, 0}, {5, 0, 0}, {0, 1, 0}},
        {{1, 2, 3}, {1, 2, -7}, {0, 1, 0}},
        {{0, 0, 0}, {0, -4, 0}, {0, 0, 1}},
        {{3, 3, 3}, {4, 3, 4}, {0, 1, 0}},
    };
    for (const LookAtCase& c : cases) {
        const glm::quat q = math::look_at(c.eye, c.target, c.up);
        // q takes local +Z to the unit direction from eye to target, and local +Y to up. Each case
        // picks an up perpendicular to that direction, so up can be matched exactly.
        expect_near(q * glm::vec3(0, 0, 1), glm::normalize(c.target - c.eye));
        expect_near(q * glm::vec3(0, 1, 0), c.up);
    }
    // Looking along +Z with +Y up is no rotation at all.
    EXPECT_TRUE(math::float_equal(math::look_at(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)), IDENTITY, TIGHT));
}

TEST(VectorHelpers, LengthsAnglesAndPlanes)
{
    EXPECT_EQ(math::xyz(glm::vec4(1, 2, 3, 4)), glm::vec3(1, 2, 3));
    // 1 + 4 + 9 = 14; dist_sq below gives the same, since the difference is (1, 2, 3).
    EXPECT_FLOAT_EQ(math::length_sq(glm::vec3(1, 2, 3)), 14.0f);
    EXPECT_FLOAT_EQ(math::dist_sq(glm::vec3(1, 1, 1), glm::vec3(2, 3, 4)), 14.0f);
    expect_near(math::to_radians(glm::vec3(180, 90, -45)), glm::vec3(3.14159265f, 1.57079633f, -0.78539816f));
    // Dividing by 100 brings the degrees to a scale where TIGHT is a fair tolerance: 180 gives
    // 1.8, and 57.29578 gives 0.5729578.
    expect_near(math::to_degrees(glm::vec3(3.14159265f, 1.0f, 0)) / 100.0f, glm::vec3(1.8f, 0.5729578f, 0));

    EXPECT_TRUE(math::is_normalized(glm::vec2(0.6f, 0.8f), TIGHT));
    EXPECT_TRUE(math::is_normalized(glm::vec3(0, 0, -1), TIGHT));
    EXPECT_TRUE(math::is_normalized(glm::vec4(0.5f), TIGHT));
    // The length is 1.5, and 1.5 - 1 = 0.5 is not strictly below the tolerance.
    EXPECT_FALSE(math::is_normalized(glm::vec3(0, 0, 1.5f), 0.5f));  // exactly at the tolerance

    // Scaled by the normal's length, positive on the normal's side.
    EXPECT_FLOAT_EQ(math::position_relative_to_plane(glm::vec3(0, 3, 0), glm::vec3(0, 1, 0), glm::vec3(0, 2, 0)), 4.0f);
    EXPECT_FLOAT_EQ(math::position_relative_to_plane(glm::vec3(5, -1, 2), glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)), -2.0f);
}

TEST(VectorHelpers, StreamFormat)
{
    std::ostringstream out;
    out << glm::vec2(1, 2) << ' ' << glm::vec3(1, 2.5f, -3);
    // Components are wrapped in braces and separated by ", ", with no trailing zeros.
    EXPECT_EQ(out.str(), "{ 1, 2 } { 1, 2.5, -3 }");
}

} // namespace
