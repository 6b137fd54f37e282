/*
 * Tests math::Transform, a position, scale and rotation. The matrix scales, then rotates, then
 * moves, and inv_matrix undoes it, while inv() only inverts each field on its own. Euler angles
 * must round-trip. Pointing forward (+Z), up (+Y) or lateral (+X) at a direction takes the
 * shortest turn, with care for zero and opposite directions. World turns multiply the rotation on
 * the left and local turns on the right, and parent * child composes them. tilted() gives a
 * rotation with both yaw and pitch, so world and local turns differ.
 */
#include <lintel/math/helpers.h>
#include <lintel/math/transform.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

constexpr float TIGHT = 1e-5f;
const glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

void expect_near(const glm::vec3& actual, const glm::vec3& expected, float epsilon = TIGHT)
{
    EXPECT_TRUE(math::float_equal(actual, expected, epsilon)) << "actual " << actual << ", expected " << expected;
}

// Checks every element, column-major, and reports which one is off.
void expect_near(const glm::mat4& actual, const glm::mat4& expected, float epsilon)
{
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            EXPECT_NEAR(actual[column][row], expected[column][row], epsilon) << "column " << column << " row " << row;
}

// Starting from the identity, this is just the rotation axis_angle builds.
glm::quat turn(float angle, const glm::vec3& axis) { return math::axis_angle(IDENTITY, angle, axis); }

// Tilted about X, then yawed: a case where world and local turns differ.
math::Transform tilted()
{
    // The product applies the right operand first: pitch by 0.5, then yaw by 0.4.
    return math::Transform(glm::vec3(1, 2, 3), glm::vec3(1), turn(0.4f, glm::vec3(0, 1, 0)) * turn(0.5f, glm::vec3(1, 0, 0)));
}

void expect_orthonormal_axes(const math::Transform& t)
{
    const glm::vec3 lateral = t.lateral(), up = t.up(), forward = t.forward();
    for (const glm::vec3& axis : {lateral, up, forward}) {
        EXPECT_FALSE(std::isnan(axis.x) || std::isnan(axis.y) || std::isnan(axis.z));
        EXPECT_NEAR(glm::length(axis), 1.0f, TIGHT);
    }
    // lateral × up = forward means the axes form a right-handed set, as X × Y = Z does.
    expect_near(glm::cross(lateral, up), forward);
}

TEST(Transform, DefaultIsTheIdentity)
{
    const math::Transform t;
    // Exact equality is fair here: the identity involves no rounding.
    EXPECT_EQ(t.matrix(), glm::mat4(1.0f));
    EXPECT_EQ(t.inv_matrix(), glm::mat4(1.0f));
    EXPECT_EQ(t.forward(), glm::vec3(0, 0, 1));
    EXPECT_EQ(t.up(), glm::vec3(0, 1, 0));
    EXPECT_EQ(t.lateral(), glm::vec3(1, 0, 0));
}

TEST(Transform, MatrixScalesThenRotatesThenMoves)
{
    const math::Transform t(glm::vec3(1, 2, 3), glm::vec3(2, 3, 4), turn(glm::half_pi<float>(), glm::vec3(0, 1, 0)));
    // (1, 1, 1) scaled is (2, 3, 4); a quarter turn about Y takes it to (4, 3, -2).
    expect_near(glm::vec3(t.matrix() * glm::vec4(1, 1, 1, 1)), glm::vec3(5, 5, 1));
    // Without scale, (1, 1, 1) turns to (1, 1, -1), which becomes (2, 3, 2) after the move.
    expect_near(glm::vec3(t.matrix_no_scale() * glm::vec4(1, 1, 1, 1)), glm::vec3(2, 3, 2));
    EXPECT_EQ(t.local_axes(), glm::mat3_cast(t.rotation));
    // A quarter turn about Y takes +X to -Z and +Z to +X.
    expect_near(t.lateral(), glm::vec3(0, 0, -1));
    expect_near(t.forward(), glm::vec3(1, 0, 0));
}

TEST(Transform, InvMatrixUndoesMatrix)
{
    const math::Transform cases[] = {
        math::Transform(),
        math::Transform(glm::vec3(1, -2, 3), glm::vec3(1), IDENTITY),
        math::Transform(glm::vec3(0), glm::vec3(2, 0.5f, 4), IDENTITY),
        math::Transform(glm::vec3(-5, 0.25f, 7), glm::vec3(3, 3, 3), turn(1.0f, glm::vec3(1, 1, 0))),
        math::Transform(glm::vec3(10, 20, -30), glm::vec3(0.1f, 5, 2), turn(-2.5f, glm::vec3(0.3f, -1, 2))),
        tilted(),
    };
    for (const math::Transform& t : cases) {
        // The looser 1e-4 allows for the mix of scales such as 0.1 and 5.
        expect_near(t.matrix() * t.inv_matrix(), glm::mat4(1.0f), 1e-4f);
        expect_near(t.inv_matrix() * t.matrix(), glm::mat4(1.0f), 1e-4f);
    }
}

TEST(Transform, InvInvertsEachFieldOnItsOwn)
{
    const math::Transform plain(glm::vec3(1, 0, 0), glm::vec3(2, 2, 2), IDENTITY);
    const math::Transform inverse = plain.inv();
    // Each field is inverted alone: position negated, scale reciprocal, rotation inverted.
    EXPECT_EQ(inverse.position, glm::vec3(-1, 0, 0));
    EXPECT_EQ(inverse.scale, glm::vec3(0.5f));
    EXPECT_EQ(inverse.rotation, IDENTITY);

    // The position is negated only, not turned back: with a rotation inv() is not the inverse.
    const math::Transform turned(glm::vec3(1, 0, 0), glm::vec3(1), turn(glm::half_pi<float>(), glm::vec3(0, 1, 0)));
    EXPECT_EQ(turned.inv().position, glm::vec3(-1, 0, 0));
    EXPECT_TRUE(math::float_equal(turned.inv().rotation, glm::inverse(turned.rotation), TIGHT));
    // turned moves the origin to (1, 0, 0). inv() then turns that to (0, 0, 1) and adds (-1, 0,
    // 0), landing at (-1, 0, 1) rather than back at the origin.
    const glm::vec3 back = glm::vec3(turned.inv().matrix() * turned.matrix() * glm::vec4(0, 0, 0, 1));
    EXPECT_FALSE(math::float_equal(back, glm::vec3(0), 0.5f));
}

TEST(Transform, EulerAnglesRoundTrip)
{
    const glm::vec3 cases[] = {{0, 0, 0}, {0.3f, 0, 0}, {0, -1.2f, 0}, {0, 0, 2.5f}, {0.2f, 0.4f, -0.6f}, {-1.0f, 1.0f, 3.0f}};
    for (const glm::vec3& angles : cases) {
        math::Transform t;
        t.set_euler_angles(angles);
        // set_euler_angles must match glm's quaternion-from-Euler constructor.
        EXPECT_TRUE(math::float_equal(t.rotation, glm::quat(angles), TIGHT));
        // The angles are read back out of the quaternion through trigonometry, hence the looser
        // tolerance.
        expect_near(t.euler_angles(), angles, 1e-4f);
    }
}

TEST(Transform, SetForwardTakesTheShortestTurn)
{
    math::Transform t;
    // The shortest turn from +Z to +X is a quarter turn about Y, so up stays +Y and lateral goes
    // to -Z.
    t.set_forward(glm::vec3(1, 0, 0));
    expect_near(t.forward(), glm::vec3(1, 0, 0));
    expect_near(t.lateral(), glm::vec3(0, 0, -1));
    expect_near(t.up(), glm::vec3(0, 1, 0));

    // Any length gives the same as the unit direction.
    math::Transform scaled = tilted(), unit = tilted();
    // (0, 30, 40) has length 50, so its unit direction is (0, 0.6, 0.8).
    scaled.set_forward(glm::vec3(0, 30, 40));
    unit.set_forward(glm::vec3(0, 0.6f, 0.8f));
    EXPECT_TRUE(math::float_equal(scaled.rotation, unit.rotation, TIGHT));
    expect_near(unit.forward(), glm::vec3(0, 0.6f, 0.8f));
}

TEST(Transform, PointingWhereAlreadyPointingChangesNothing)
{
    math::Transform t = tilted();
    const glm::quat before = t.rotation;
    // The forward is scaled by 7 and nudged off its line by about 4e-6 rad. Turns this small, and
    // pointing up and lateral at themselves, must leave the rotation alone.
    t.set_forward(t.forward() * 7.0f + glm::vec3(0.00003f, 0, 0));
    t.set_up(t.up());
    t.set_lateral(t.lateral());
    // memcmp compares the bytes, so even a rounding-level change to the quaternion fails.
    EXPECT_EQ(std::memcmp(&before, &t.rotation, sizeof before), 0);
}

struct OppositeCase {
    const char* name;
    // Member pointers let one loop run the same checks for all three axes.
    void (math::Transform::*point)(const glm::vec3&);
    glm::vec3 (math::Transform::*axis)() const;
};

// The cross product vanishes there; a half turn about a perpendicular axis must still land.
TEST(Transform, PointingAnAxisAtItsOppositeIsAHalfTurn)
{
    const OppositeCase cases[] = {
        {"forward", &math::Transform::set_forward, &math::Transform::forward},
        {"up", &math::Transform::set_up, &math::Transform::up},
        {"lateral", &math::Transform::set_lateral, &math::Transform::lateral},
    };
    for (const OppositeCase& c : cases) {
        // t is a copy each time, so every pass starts from an unturned transform.
        for (math::Transform t : {math::Transform(), tilted()}) {
            SCOPED_TRACE(c.name);
            // The target is the opposite of the current axis, doubled to check that length is
            // ignored here too.
            const glm::vec3 opposite = -(t.*c.axis)();
            (t.*c.point)(opposite * 2.0f);
            expect_near((t.*c.axis)(), opposite);
            expect_orthonormal_axes(t);
        }
    }

    // Turning to face backwards keeps the feet on the ground.
    math::Transform standing;
    // The half turn is taken about Y, so up stays +Y and only lateral flips to -X.
    standing.set_forward(glm::vec3(0, 0, -1));
    expect_near(standing.up(), glm::vec3(0, 1, 0));
    expect_near(standing.lateral(), glm::vec3(-1, 0, 0));
}

TEST(Transform, PointingAtAZeroDirectionChangesNothing)
{
    math::Transform t = tilted();
    const glm::quat before = t.rotation;
    // A zero vector has no direction, so the rotation must keep every byte.
    t.set_forward(glm::vec3(0));
    t.set_up(glm::vec3(0));
    EXPECT_EQ(std::memcmp(&before, &t.rotation, sizeof before), 0);
}

TEST(Transform, WorldAndLocalTurnsAgreeOnlyWithoutTilt)
{
    math::Transform world(glm::vec3(0), glm::vec3(1), turn(0.7f, glm::vec3(0, 1, 0)));
    math::Transform local = world;
    world.rotate_y(0.3f);
    local.rotate_y_local(0.3f);
    // With a turn about Y only, the world Y and the transform's own Y are the same axis, so left
    // and right products agree.
    EXPECT_TRUE(math::float_equal(world.rotation, local.rotation, TIGHT));

    world = tilted();
    local = tilted();
    const glm::vec3 up_before = local.up();
    const float forward_height_before = world.forward().y;
    world.rotate_y(0.3f);
    local.rotate_y_local(0.3f);
    // With the tilt, the two results differ by more than 0.01.
    EXPECT_FALSE(math::float_equal(world.rotation, local.rotation, 0.01f));
    expect_near(local.up(), up_before);                     // turned about its own up
    // A turn about world Y keeps the height of forward unchanged.
    EXPECT_NEAR(world.forward().y, forward_height_before, TIGHT);  // turned about the world's up
}

TEST(Transform, TurnsPreAndPostMultiply)
{
    const math::Transform start = tilted();
    const glm::vec3 axis(1, 2, -0.5f);
    struct Case {
        const char* name;
        void (*apply)(math::Transform&);
        glm::quat expected;
    } cases[] = {
        {"rotate_x", [](math::Transform& t) { t.rotate_x(0.3f); }, turn(0.3f, {1, 0, 0}) * start.rotation},
        {"rotate_z", [](math::Transform& t) { t.rotate_z(0.3f); }, turn(0.3f, {0, 0, 1}) * start.rotation},
        {"rotate_x_local", [](math::Transform& t) { t.rotate_x_local(0.3f); }, start.rotation * turn(0.3f, {1, 0, 0})},
        {"rotate_z_local", [](math::Transform& t) { t.rotate_z_local(0.3f); }, start.rotation * turn(0.3f, {0, 0, 1})},
        {"axis_angle", [](math::Transform& t) { t.axis_angle(0.3f, {1, 2, -0.5f}); }, turn(0.3f, axis) * start.rotation},
        {"axis_angle_local", [](math::Transform& t) { t.axis_angle_local(0.3f, {1, 2, -0.5f}); },
         start.rotation * turn(0.3f, axis)},
    };
    for (const Case& c : cases) {
        math::Transform t = start;
        c.apply(t);
        EXPECT_TRUE(math::float_equal(t.rotation, c.expected, TIGHT)) << c.name;
    }
}

TEST(Transform, ParentTimesChild)
{
    const math::Transform parent(glm::vec3(1, 0, 0), glm::vec3(2, 2, 2), turn(glm::half_pi<float>(), glm::vec3(0, 1, 0)));
    const math::Transform child(glm::vec3(1, 0, 0), glm::vec3(1, 2, 3), turn(0.5f, glm::vec3(1, 0, 0)));
    const math::Transform world = parent * child;
    // The child's position (1, 0, 0), scaled by 2, is (2, 0, 0). A quarter turn about Y makes it
    // (0, 0, -2), and the parent's (1, 0, 0) is then added. Scales multiply per component.
    expect_near(world.position, glm::vec3(1, 0, -2));
    expect_near(world.scale, glm::vec3(2, 4, 6));
    EXPECT_TRUE(math::float_equal(world.rotation, parent.rotation * child.rotation, TIGHT));

    math::Transform accumulated = parent;
    accumulated *= child;
    // *= must give exactly what * gives, field for field.
    EXPECT_EQ(accumulated.position, world.position);
    EXPECT_EQ(accumulated.rotation, world.rotation);
    EXPECT_EQ(accumulated.scale, world.scale);
}

} // namespace
