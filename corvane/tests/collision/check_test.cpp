/*
 * Checks collision::check: AABBs built from a centre and a full size, a strict point-in-box test,
 * and overlap between boxes, spheres and oriented boxes. overlap returns no value when the shapes
 * are apart. Otherwise it returns a contact whose normal points from the first shape towards the
 * second and whose penetration is the overlap depth along that normal; a small gap still counts as
 * touching at depth 0. The turned-wall cases separate a true oriented test from a check of the
 * boxes' world bounds.
 */
#include <corvane/collision/check.h>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

using collision::AABB;
using collision::Shape;

// The axes of a turn about the vertical.
glm::mat3 turned(float degrees)
{
    // The rotation's columns are the turned box's axes; at 45 degrees the x axis maps to (r, 0,
    // -r).
    return glm::mat3_cast(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)));
}

TEST(Aabb, BuiltFromCentreAndFullSize)
{
    // Half the absolute size is (1, 2, 0), giving min (0, 0, 3) and max (2, 4, 3); the zero z size
    // leaves a flat box.
    const AABB box({1.0f, 2.0f, 3.0f}, {2.0f, -4.0f, 0.0f});
    EXPECT_EQ(box.min, glm::vec3(0.0f, 0.0f, 3.0f));
    EXPECT_EQ(box.max, glm::vec3(2.0f, 4.0f, 3.0f)) << "a negative size covers the same space";
    EXPECT_EQ(box.centre(), glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST(PointVsAabb, OnlyPointsStrictlyInside)
{
    struct Case {
        glm::vec3 point;
        AABB box;
        bool inside;
    };
    // A centre of 0 and a size of 2 span -1 to 1 on every axis.
    const AABB unit({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, unit, true},
        {{0.9f, -0.9f, 0.5f}, unit, true},
        {{1.0f, 0.0f, 0.0f}, unit, false}, // on a face
        {{0.0f, 0.0f, 1.1f}, unit, false},
        {{0.0f, 0.0f, 0.0f}, AABB({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}), false}, // a zone of size 0
        {{0.0f, 0.0f, 0.0f}, AABB({0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 4.0f}), false}, // flat
    };
    // The comparison is strict, so points on a face fail, and a box with zero extent on any axis
    // contains nothing.
    for (const Case& c : cases)
        EXPECT_EQ(collision::check::point_vs_aabb(c.point, c.box), c.inside)
            << c.point.x << ", " << c.point.y << ", " << c.point.z;
}

TEST(Overlap, ShapesApartTouchingAndOverlapping)
{
    struct Case {
        const char* name;
        Shape a;
        Shape b;
        bool touching;
        glm::vec3 normal;
        float penetration;
    };
    const glm::vec3 half(0.5f);
    const glm::mat3 straight(1.0f);
    // A wall 4 long, 1 thick, turned 45 degrees: its faces look along (±1, 0, ∓1)/√2.
    const Shape wall = Shape::oriented_box({0, 0, 0}, {0.5f, 1.0f, 2.0f}, turned(45.0f));
    // r is 1/√2. The corner box at (1.3, 0, -1.3) lies 1.3·2r ≈ 1.838 along the face normal,
    // beyond the wall's 0.5 plus the box's 0.3·√2 ≈ 0.424. Yet it lies within the wall's world
    // box, which reaches 2.5r ≈ 1.77 in x and z.
    const float r = 0.70710678f;
    // In "box pushed in sideways" the overlaps are 0.7 in x, 0.8 in y and 0.05 in z, so the
    // shallowest axis gives normal (0, 0, -1) towards b and depth 0.05. The diamond's tip reaches
    // 0.5·√2 ≈ 0.7071 along x against a face at 0.7, giving a depth of 0.0071068.
    const Case cases[] = {
        {"boxes apart", Shape::box({0, 0, 0}, half), Shape::box({1.1f, 0, 0}, half), false, {}, 0.0f},
        {"boxes face to face", Shape::box({0, 0, 0}, half), Shape::box({1.0f, 0, 0}, half), true, {1, 0, 0}, 0.0f},
        {"boxes within the tolerance", Shape::box({0, 0, 0}, half), Shape::box({0, -1.0005f, 0}, half), true,
         {0, -1, 0}, 0.0f},
        {"box resting in another", Shape::box({0, 0.9f, 0}, half), Shape::box({0, 0, 0}, half), true, {0, -1, 0},
         0.1f},
        {"box pushed in sideways", Shape::box({0, 0, 0}, half), Shape::box({0.3f, 0.2f, -0.95f}, half), true,
         {0, 0, -1}, 0.05f},
        // Equally deep along two or three axes: up first, then x, then z.
        {"boxes as deep along every axis", Shape::box({0, 0, 0}, half), Shape::box({0.9f, 0.9f, 0.9f}, half), true,
         {0, 1, 0}, 0.1f},
        {"boxes as deep along x and y", Shape::box({0, 0, 0}, half), Shape::box({-0.9f, 0.9f, 0}, half), true,
         {0, 1, 0}, 0.1f},
        {"boxes as deep along x and z", Shape::box({0, 0, 0}, half), Shape::box({-0.9f, 0, 0.9f}, half), true,
         {-1, 0, 0}, 0.1f},
        {"boxes as deep along y and z", Shape::box({0, 0, 0}, half), Shape::box({0, -0.9f, -0.9f}, half), true,
         {0, -1, 0}, 0.1f},
        {"spheres apart", Shape::sphere({0, 0, 0}, 1.0f), Shape::sphere({0, 3.0f, 0}, 1.0f), false, {}, 0.0f},
        {"spheres overlapping", Shape::sphere({0, 0, 0}, 1.0f), Shape::sphere({0, 1.5f, 0}, 1.0f), true,
         {0, 1, 0}, 0.5f},
        {"sphere beside a box", Shape::box({0, 0, 0}, half), Shape::sphere({0.8f, 0, 0}, 0.5f), true, {1, 0, 0},
         0.2f},
        {"sphere off a box's corner", Shape::box({0, 0, 0}, half), Shape::sphere({1.0f, 1.0f, 0}, 0.5f), false, {},
         0.0f},
        {"sphere's centre inside a box", Shape::sphere({0, 0.4f, 0}, 0.5f), Shape::box({0, 0, 0}, half), true,
         {0, -1, 0}, 0.6f},
        {"unturned oriented box as a plain box", Shape::oriented_box({0, 0.9f, 0}, half, straight),
         Shape::box({0, 0, 0}, half), true, {0, -1, 0}, 0.1f},
        {"unturned oriented box pushed in sideways", Shape::box({0, 0, 0}, half),
         Shape::oriented_box({0.3f, 0.2f, -0.95f}, half, straight), true, {0, 0, -1}, 0.05f},
        {"diamond's tip into a box's face", Shape::oriented_box({0, 0, 0}, half, turned(45.0f)),
         Shape::box({1.2f, 0, 0}, half), true, {1, 0, 0}, 0.0071068f},
        // Off the wall's side, yet inside the world box around it.
        {"box in the bounds' corner but off a turned wall", wall, Shape::box({1.3f, 0, -1.3f}, glm::vec3(0.3f)), false,
         {}, 0.0f},
        // 0.8 from the centre line along the face's normal; the box reaches 0.3·√2 that way.
        {"box pushed into a turned wall's face", wall, Shape::box({0.8f * r, 0, -0.8f * r}, glm::vec3(0.3f)), true,
         {r, 0, -r}, 0.5f + 0.3f * 1.41421356f - 0.8f},
        {"sphere pushed into a turned wall's face", Shape::sphere({-0.9f * r, 0, 0.9f * r}, 0.5f), wall, true,
         {r, 0, -r}, 0.1f},
        {"sphere in the bounds' corner but off a turned wall", Shape::sphere({1.3f, 0, -1.3f}, 0.5f), wall, false, {},
         0.0f},
    };
    // A wrong touching result stops the test, as there would be no contact fields to compare; the
    // apart cases carry no normal or depth to check.
    for (const Case& c : cases) {
        const auto contact = collision::check::overlap(c.a, c.b);
        ASSERT_EQ(contact.has_value(), c.touching) << c.name;
        if (!contact)
            continue;
        // A tolerance of 1e-5 absorbs rounding from the rotations and square roots in the turned
        // cases.
        EXPECT_NEAR(contact->normal.x, c.normal.x, 1e-5f) << c.name;
        EXPECT_NEAR(contact->normal.y, c.normal.y, 1e-5f) << c.name;
        EXPECT_NEAR(contact->normal.z, c.normal.z, 1e-5f) << c.name;
        EXPECT_NEAR(contact->penetration, c.penetration, 1e-5f) << c.name;
    }
}

} // namespace
