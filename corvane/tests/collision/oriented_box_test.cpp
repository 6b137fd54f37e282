/*
 * Tests the oriented-box shape, its overlap check and the box collider's switch that makes its
 * shape turn with its object. A shape's half_extents are expected to reach as far as its turned
 * corners along the world axes, while half_size keeps the unturned size. Scene tests build objects
 * through test::Scene, run frame() to produce contacts and read them back from a test::Journal.
 */
#include "../physics/scene.h"

#include <corvane/collision/check.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <json/value.h>

namespace {

using collision::Shape;
using test::collider_of;
using Lines = std::vector<std::string>;

// The axes of a turn about the vertical.
glm::mat3 turned(float degrees)
{
    // glm::angleAxis takes radians and turns about +y, so the y of every axis stays as it was.
    return glm::mat3_cast(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)));
}

TEST(OrientedBoxShape, ReachesAsFarAsItsTurnedCorners)
{
    // A half-size 0.5 cube turned 45 degrees reaches 0.5 cos 45 + 0.5 sin 45 = 0.7071 along x and
    // z, and still 0.5 along y.
    const Shape diamond = Shape::oriented_box({1.0f, 0.0f, 0.0f}, glm::vec3(0.5f), turned(45.0f));
    EXPECT_EQ(diamond.kind, Shape::Kind::oriented_box);
    EXPECT_NEAR(diamond.half_extents.x, 0.7071f, 1e-4f);
    EXPECT_NEAR(diamond.half_extents.y, 0.5f, 1e-6f);
    EXPECT_NEAR(diamond.half_extents.z, 0.7071f, 1e-4f);
}

TEST(OrientedBoxOverlap, AContactSeenFromEitherSideIsMirrored)
{
    const Shape wall = Shape::oriented_box({0, 0, 0}, {0.5f, 1.0f, 2.0f}, turned(30.0f));
    const Shape crate = Shape::box({0.7f, 0.2f, 0.3f}, glm::vec3(0.4f));
    // The same pair is asked in both orders: the normals must be opposite and of unit length, and
    // the penetrations equal.
    const auto forth = collision::check::overlap(wall, crate);
    const auto back = collision::check::overlap(crate, wall);
    ASSERT_TRUE(forth && back);
    EXPECT_NEAR(glm::distance(forth->normal, -back->normal), 0.0f, 1e-5f);
    EXPECT_NEAR(forth->penetration, back->penetration, 1e-5f);
    EXPECT_NEAR(glm::length(forth->normal), 1.0f, 1e-5f);
}

class OrientedColliders : public test::Scene {
protected:
    // A wall 1 thick and 4 long at the origin, turned 45 degrees about the vertical.
    core::GameObject& turned_wall(bool oriented)
    {
        // Size {1, 2, 4} gives half extents 0.5, 1 and 2. The collider is added uninitialised so
        // that the oriented switch is set before initialize runs.
        core::GameObject& wall = object("Wall", {0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 4.0f});
        wall.transform().rotation = glm::angleAxis(glm::quarter_pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
        wall.add_uninitialized<collision::BoxCollider>()->set_oriented(oriented);
        wall.initialize();
        return wall;
    }
};

TEST_F(OrientedColliders, OnlyAnOrientedBoxTurnsWithItsObject)
{
    core::GameObject& parent = object("Parent", {10.0f, 0.0f, 0.0f});
    parent.transform().rotation = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
    core::GameObject& wall = box("Wall", {0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 4.0f});
    wall.parent_to(&parent);
    auto& collider = static_cast<collision::BoxCollider&>(collider_of(wall));
    // The parent sits at x = 10 with a quarter turn about y. The test expects the 0.25 offset
    // along z to land as 1 along world x, a quarter of the wall's length of 4, so centre.x is 10 +
    // 1 = 11.
    collider.set_offset({0.0f, 0.0f, 0.25f});

    const Shape plain = collider.world_shape();
    // Unoriented, the shape ignores the turn and keeps the half extents of the unturned wall.
    EXPECT_EQ(plain.kind, Shape::Kind::box) << "off by default";
    EXPECT_EQ(plain.half_extents, glm::vec3(0.5f, 1.0f, 2.0f));

    collider.set_oriented(true);
    const Shape shape = collider.world_shape();
    ASSERT_EQ(shape.kind, Shape::Kind::oriented_box);
    EXPECT_EQ(shape.half_size, glm::vec3(0.5f, 1.0f, 2.0f));
    // A quarter turn lays the wall's length along world x, its offset too.
    EXPECT_NEAR(shape.centre.x, 11.0f, 1e-5f);
    EXPECT_NEAR(shape.centre.z, 0.0f, 1e-5f);
    EXPECT_NEAR(shape.half_extents.x, 2.0f, 1e-5f);
    EXPECT_NEAR(shape.half_extents.z, 0.5f, 1e-5f);
    // With the length along x, half_extents.x is 2, so the bounds start at 11 - 2 = 9.
    EXPECT_NEAR(collider.world_bounds().min.x, 9.0f, 1e-5f);
}

TEST_F(OrientedColliders, OrientedKeyDefaultsToOffAndRoundTrips)
{
    // A default collider writes the key as false; reading true sets it, and writing again gives it
    // back.
    collision::BoxCollider box;
    Json::Value written;
    box.to_json(written);
    EXPECT_EQ(written["Oriented"], false);

    Json::Value data;
    data["Oriented"] = true;
    box.from_json(data);
    EXPECT_TRUE(box.is_oriented());
    box.to_json(written);
    EXPECT_EQ(written["Oriented"], true);
}

TEST_F(OrientedColliders, AWallCoversItsTurnedSpaceOnlyWhenOriented)
{
    for (bool oriented : {false, true}) {
        test::Journal journal;
        core::GameObject& wall = turned_wall(oriented);
        journal.listen(wall);
        // Inside the unturned wall only, and inside the turned wall only.
        core::GameObject& unturned = box("InUnturned", {0.0f, 0.0f, -1.8f}, glm::vec3(0.6f));
        core::GameObject& turned = box("InTurned", {1.2f, 0.0f, 1.2f}, glm::vec3(0.6f));
        frame();
        const Lines expected{oriented ? "Wall started InTurned" : "Wall started InUnturned"};
        Lines started;
        // Only "started" lines are kept, since the journal may hold other kinds of line.
        for (const std::string& line : journal.take())
            if (line.find("started") != std::string::npos)
                started.push_back(line);
        EXPECT_EQ(started, expected) << (oriented ? "oriented" : "plain");
        wall.destroy();
        unturned.destroy();
        turned.destroy();
        // This frame lets the deferred destruction run, so the next pass starts with an empty
        // scene.
        frame();
    }
}

} // namespace
