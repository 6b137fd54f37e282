#include <corvane/collision/check.h>

#include <gtest/gtest.h>

namespace {

using collision::AABB;
using collision::Shape;

TEST(Aabb, BuiltFromCentreAndFullSize)
{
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
    const AABB unit({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, unit, true},
        {{0.9f, -0.9f, 0.5f}, unit, true},
        {{1.0f, 0.0f, 0.0f}, unit, false}, // on a face
        {{0.0f, 0.0f, 1.1f}, unit, false},
        {{0.0f, 0.0f, 0.0f}, AABB({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}), false}, // a zone of size 0
        {{0.0f, 0.0f, 0.0f}, AABB({0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 4.0f}), false}, // flat
    };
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
    const Case cases[] = {
        {"boxes apart", Shape::box({0, 0, 0}, half), Shape::box({1.1f, 0, 0}, half), false, {}, 0.0f},
        {"boxes face to face", Shape::box({0, 0, 0}, half), Shape::box({1.0f, 0, 0}, half), true, {1, 0, 0}, 0.0f},
        {"boxes within the tolerance", Shape::box({0, 0, 0}, half), Shape::box({0, -1.0005f, 0}, half), true,
         {0, -1, 0}, 0.0f},
        {"box resting in another", Shape::box({0, 0.9f, 0}, half), Shape::box({0, 0, 0}, half), true, {0, -1, 0},
         0.1f},
        {"box pushed in sideways", Shape::box({0, 0, 0}, half), Shape::box({0.3f, 0.2f, -0.95f}, half), true,
         {0, 0, -1}, 0.05f},
        {"spheres apart", Shape::sphere({0, 0, 0}, 1.0f), Shape::sphere({0, 3.0f, 0}, 1.0f), false, {}, 0.0f},
        {"spheres overlapping", Shape::sphere({0, 0, 0}, 1.0f), Shape::sphere({0, 1.5f, 0}, 1.0f), true,
         {0, 1, 0}, 0.5f},
        {"sphere beside a box", Shape::box({0, 0, 0}, half), Shape::sphere({0.8f, 0, 0}, 0.5f), true, {1, 0, 0},
         0.2f},
        {"sphere off a box's corner", Shape::box({0, 0, 0}, half), Shape::sphere({1.0f, 1.0f, 0}, 0.5f), false, {},
         0.0f},
        {"sphere's centre inside a box", Shape::sphere({0, 0.4f, 0}, 0.5f), Shape::box({0, 0, 0}, half), true,
         {0, -1, 0}, 0.6f},
    };
    for (const Case& c : cases) {
        const auto contact = collision::check::overlap(c.a, c.b);
        ASSERT_EQ(contact.has_value(), c.touching) << c.name;
        if (!contact)
            continue;
        EXPECT_NEAR(contact->normal.x, c.normal.x, 1e-5f) << c.name;
        EXPECT_NEAR(contact->normal.y, c.normal.y, 1e-5f) << c.name;
        EXPECT_NEAR(contact->normal.z, c.normal.z, 1e-5f) << c.name;
        EXPECT_NEAR(contact->penetration, c.penetration, 1e-5f) << c.name;
    }
}

} // namespace
