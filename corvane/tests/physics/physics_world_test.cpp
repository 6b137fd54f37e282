/*
 * Runs rigid bodies and box colliders through the physics of a test::Scene and checks both what
 * they do and what they report. The fixture's helpers place boxes and bodies, and frame() advances
 * one step. test::Journal records collision events as lines such as "Crate started Floor", which
 * the tests count and order. The cases cover landing, ghosts, static and disabled bodies, gravity
 * scale, unbounded pushes, plain and turned walls, friction, meetings shared by mass, collision
 * groups, parenting, a crowd against its groups alone, pausing and huge colliders; the last two
 * tests check RigidBody's JSON keys and its creation by name.
 */
#include "scene.h"

#include <corvane/property/property.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

using test::body_of;
using test::collider_of;
using test::dt;

// Scene builds the shared game and space; this fixture only adds a floor with a 20 × 20 top at y =
// 0 (centre at -0.5, height 1).
class Physics : public test::Scene {
protected:
    // A wide floor whose top face lies at y = 0.
    core::GameObject& floor() { return box("Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}); }
};

TEST_F(Physics, AFallingBodyLandsAndRestsWithoutBouncingOrSinking)
{
    floor();
    core::GameObject& crate = body("Crate", {0.0f, 3.0f, 0.0f});
    test::Journal journal;
    journal.listen(crate);

    // This holds the first frame on which the journal has any line, which is the crate's first
    // contact.
    int landed_at = -1;
    for (int frame = 0; frame < 240; ++frame) {
        this->frame();
        // The test treats the crate as reaching half a unit below its centre.
        const float bottom = crate.transform().position.y - 0.5f;
        ASSERT_GT(bottom, -0.01f) << "sank into the floor at frame " << frame;
        if (landed_at < 0 && !journal.lines.empty())
            landed_at = frame;
        // From landing on, every frame must show under 0.1 m/s of vertical speed and the bottom
        // within 1 cm of the floor, so there is no bounce and no sinking.
        if (landed_at >= 0) {
            EXPECT_LT(std::abs(body_of(crate).velocity().y), 0.1f) << "frame " << frame;
            EXPECT_NEAR(bottom, 0.0f, 0.01f) << "frame " << frame;
        }
    }
    // The bottom starts at 2.5, so the expected fall time is √(2 · 2.5 / 9.81) ≈ 0.71 s.
    ASSERT_GT(landed_at, 0) << "it never reached the floor";
    // From 3 m under 9.81 m/s² the fall takes about 0.7 s.
    EXPECT_NEAR(landed_at * dt, std::sqrt(2.0f * 2.5f / 9.81f), 0.05f);

    // One contact all along: started once, never ended.
    const std::vector<std::string> lines = journal.take();
    EXPECT_EQ(lines.front(), "Crate started Floor");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Crate started Floor"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Crate ended Floor"), 0);
}

TEST_F(Physics, AGhostReportsTheBodyButLetsItThrough)
{
    // A 4 × 1 × 4 ghost box is centred on the origin; the crate starts 2 above it and falls
    // straight through.
    core::GameObject& zone = box("Zone", {0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 4.0f}, true);
    core::GameObject& crate = body("Crate", {0.0f, 2.0f, 0.0f});
    test::Journal journal;
    journal.listen(zone);
    for (int frame = 0; frame < 60; ++frame)
        this->frame();

    EXPECT_LT(crate.transform().position.y, -2.0f) << "it fell on through the zone";
    const std::vector<std::string> lines = journal.take();
    // The start comes first, the end comes last, and at least one line lies between them while the
    // crate is inside.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "Zone started Crate");
    EXPECT_EQ(lines.back(), "Zone ended Crate");
}

TEST_F(Physics, OnlyEnabledDynamicBodiesMove)
{
    core::GameObject& held = body("Held", {0.0f, 5.0f, 0.0f});
    body_of(held).set_dynamic_state(false);
    // A velocity is set on the static body to show that it still does not move.
    body_of(held).velocity() = {1.0f, 0.0f, 0.0f};
    core::GameObject& off = body("Off", {5.0f, 5.0f, 0.0f});
    body_of(off).set_enabled(false);
    core::GameObject& floating = body("Floating", {10.0f, 5.0f, 0.0f});
    body_of(floating).gravity_scale() = 0.0f;

    for (int frame = 0; frame < 30; ++frame)
        this->frame();
    // Exact equality: thirty frames leave no drift at all on any of the three bodies.
    EXPECT_EQ(held.transform().position, glm::vec3(0.0f, 5.0f, 0.0f));
    EXPECT_EQ(off.transform().position, glm::vec3(5.0f, 5.0f, 0.0f));
    EXPECT_EQ(floating.transform().position, glm::vec3(10.0f, 5.0f, 0.0f));

    // Switched back on, a static body falls like any other.
    body_of(held).set_dynamic_state(true);
    this->frame();
    // One frame after becoming dynamic again is enough to start the fall.
    EXPECT_LT(held.transform().position.y, 5.0f);
}

TEST_F(Physics, GravityScaleScalesTheFall)
{
    core::GameObject& full = body("Full", {0.0f, 100.0f, 0.0f});
    core::GameObject& slowed = body("Slowed", {5.0f, 100.0f, 0.0f});
    body_of(slowed).gravity_scale() *= 0.2f;
    for (int frame = 0; frame < 30; ++frame)
        this->frame();
    const float full_drop = 100.0f - full.transform().position.y;
    const float slowed_drop = 100.0f - slowed.transform().position.y;
    // Both bodies start at rest, so each drop is proportional to its gravity, and the slowed one
    // falls a fifth as far.
    EXPECT_NEAR(slowed_drop, full_drop * 0.2f, 1e-3f);

    body_of(slowed).gravity_scale() *= 5.0f;
    EXPECT_EQ(body_of(slowed).gravity_scale(), 1.0f) << "the parachute gives it back exactly";
}

TEST_F(Physics, ABodyPushedWithoutEndStaysAtPlacesThatAreNumbers)
{
    // A push of the largest float each frame, as a wind of any force gives, and a fall as strong.
    core::GameObject& pushed = body("Pushed", {0.0f, 0.0f, 0.0f});
    core::GameObject& falling = body("Falling", {5.0f, 0.0f, 0.0f});
    // Gravity is scaled by the largest float, and below, the other body's velocity grows by that
    // much every frame; adding the largest float to itself already overflows to infinity, yet
    // positions and velocities must stay finite.
    body_of(falling).gravity_scale() = std::numeric_limits<float>::max();
    for (int frame = 0; frame < 600; ++frame) {
        body_of(pushed).velocity() += glm::vec3(std::numeric_limits<float>::max(), 0.0f, -std::numeric_limits<float>::max());
        this->frame();
    }
    for (core::GameObject* object : {&pushed, &falling}) {
        SCOPED_TRACE(object->name());
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_TRUE(std::isfinite(object->transform().position[axis])) << axis;
            EXPECT_TRUE(std::isfinite(body_of(*object).velocity()[axis])) << axis;
        }
    }
    // While staying finite, the body must have gone more than 1000 units in the push's direction
    // on both x and z.
    EXPECT_GT(pushed.transform().position.x, 1000.0f) << "it still goes where it is pushed, fast";
    EXPECT_LT(pushed.transform().position.z, -1000.0f);
    EXPECT_LT(falling.transform().position.y, -1000.0f);
}

TEST_F(Physics, AWallStopsABodyAndTakesItsSpeedTowardsTheWall)
{
    floor();
    // A 1 × 2 × 4 wall centred at x = 3 has its near face at 2.5, so a crate half a unit wide
    // stops with its centre at 2.
    box("Wall", {3.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 4.0f});
    core::GameObject& crate = body("Crate", {0.0f, 0.5f, 0.0f});
    // With no friction, only the wall takes speed away: x must end at exactly 0 and z keep exactly
    // 1.
    body_of(crate).mFriction = 0.0f;
    body_of(crate).velocity() = {6.0f, 0.0f, 1.0f};

    for (int frame = 0; frame < 60; ++frame)
        this->frame();
    EXPECT_NEAR(crate.transform().position.x, 2.0f, 0.01f) << "against the wall's face at x = 2.5";
    EXPECT_EQ(body_of(crate).velocity().x, 0.0f);
    EXPECT_FLOAT_EQ(body_of(crate).velocity().z, 1.0f) << "sliding along the wall goes on";
}

TEST_F(Physics, AnOrientedWallTurnsABodyAlongItsFace)
{
    floor();
    // A wall along the diagonal x = z + 3, facing (-1, 0, 1)/√2 toward the body.
    core::GameObject& wall = object("Wall", {3.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 8.0f});
    wall.transform().rotation = glm::angleAxis(glm::quarter_pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
    // The collider is set oriented so that the face the crate meets is the turned, diagonal one
    // the expected numbers are worked out for.
    wall.add_uninitialized<collision::BoxCollider>()->set_oriented(true);
    wall.initialize();
    core::GameObject& crate = body("Crate", {0.0f, 0.5f, 0.0f});
    body_of(crate).mFriction = 0.0f;
    body_of(crate).velocity() = {6.0f, 0.0f, 0.0f};

    for (int frame = 0; frame < 45; ++frame)
        this->frame();
    // What ran into the face is gone; what runs along it is kept: (6, 0, 0) becomes (3, 0, 3).
    EXPECT_NEAR(body_of(crate).velocity().x, 3.0f, 1e-3f);
    EXPECT_NEAR(body_of(crate).velocity().z, 3.0f, 1e-3f);
    const glm::vec3 at = crate.transform().position;
    const glm::vec3 face_normal = glm::vec3(-1.0f, 0.0f, 1.0f) / std::sqrt(2.0f);
    // The crate's corner rests on the face: its centre stays 0.5 + 0.5·√2 in front of the centre line.
    EXPECT_NEAR(glm::dot(at - glm::vec3(3.0f, 0.5f, 0.0f), face_normal), 0.5f + 0.5f * std::sqrt(2.0f), 0.01f);
}

TEST_F(Physics, FrictionBringsASlidingBodyToRest)
{
    floor();
    core::GameObject& thrown = body("Thrown", {0.0f, 0.5f, 0.0f});
    // Thrown keeps the default friction of 0.5 (see RigidBodyData.KeysAndDefaults).
    body_of(thrown).velocity() = {3.0f, 0.0f, 0.0f};
    core::GameObject& slippery = body("Slippery", {0.0f, 0.5f, 5.0f});
    body_of(slippery).mFriction = 0.0f;
    body_of(slippery).velocity() = {3.0f, 0.0f, 0.0f};

    // With friction 0.5 the body loses 0.5 x 9.81 m/s every second: 3 m/s are gone in 0.61 s.
    for (int frame = 0; frame < 36; ++frame)
        this->frame();
    // 36 frames fall just short of the stopping time and 38 pass it, so these two checks bracket
    // the stop.
    EXPECT_GT(body_of(thrown).velocity().x, 0.0f);
    for (int frame = 0; frame < 2; ++frame)
        this->frame();
    EXPECT_EQ(body_of(thrown).velocity().x, 0.0f);
    // The stopping distance is v² / (2μg) = 9 / 9.81 ≈ 0.92 m.
    EXPECT_NEAR(thrown.transform().position.x, 3.0f * 3.0f / (2.0f * 0.5f * 9.81f), 0.05f);
    // Without friction, the speed is untouched to the last bit.
    EXPECT_FLOAT_EQ(body_of(slippery).velocity().x, 3.0f);
}

TEST_F(Physics, MovingBodiesShareTheirMeetingByMass)
{
    // With no gravity, the bodies stay at y = 0 and only their meeting changes their speed.
    space.physics().set_gravity(glm::vec3(0.0f));
    struct Case {
        float target_mass;
        float expected_speed; // of both, after meeting
    };
    const Case cases[] = {
        {1.0f, 2.0f}, // equal masses: the speed is shared
        {3.0f, 1.0f}, // three times heavier: a quarter each
        {0.0f, 0.0f}, // immovable: the mover stops
    };
    // The mover's momentum of 1 · 4 is shared, so (1 + m) v = 4 gives v = 2 for m = 1 and v = 1
    // for m = 3; mass 0 counts as immovable, so both end at 0.
    for (const Case& c : cases) {
        // Each case starts from an empty space and empty physics, so bodies from earlier cases do
        // not join in.
        space.clear();
        space.physics().clear();
        core::GameObject& mover = body("Mover", {0.0f, 0.0f, 0.0f});
        core::GameObject& target = body("Target", {2.0f, 0.0f, 0.0f});
        body_of(mover).velocity() = {4.0f, 0.0f, 0.0f};
        body_of(target).mMass = c.target_mass;
        for (int frame = 0; frame < 30; ++frame)
            this->frame();
        EXPECT_NEAR(body_of(mover).velocity().x, c.expected_speed, 1e-3f) << "mass " << c.target_mass;
        EXPECT_NEAR(body_of(target).velocity().x, c.expected_speed, 1e-3f) << "mass " << c.target_mass;
        // Unit boxes whose centres are at least 1 apart no longer overlap.
        EXPECT_GE(target.transform().position.x - mover.transform().position.x, 1.0f - 1e-3f) << "no overlap left";
    }
}

TEST_F(Physics, GroupsThatDoNotMeetPassThroughEachOther)
{
    // Groups 1 and 2 no longer collide, while Other stays in group 0, which still meets group 1.
    collision::groups::set_collides(collision::CollisionGroupHandle(1), collision::CollisionGroupHandle(2), false);
    core::GameObject& ground = floor();
    collider_of(ground).set_collision_group(collision::CollisionGroupHandle(1));
    core::GameObject& crate = body("Crate", {0.0f, 1.0f, 0.0f});
    collider_of(crate).set_collision_group(collision::CollisionGroupHandle(2));
    core::GameObject& other = body("Other", {5.0f, 1.0f, 0.0f});
    test::Journal journal;
    journal.listen(crate);

    for (int frame = 0; frame < 60; ++frame)
        this->frame();
    EXPECT_LT(crate.transform().position.y, -1.0f);
    EXPECT_NEAR(other.transform().position.y, 0.5f, 0.01f) << "group 0 still meets group 1";
    // Pairs that do not collide raise no events either.
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(Physics, ABodyIsNotPushedByItsOwnChildren)
{
    floor();
    core::GameObject& player = body("Player", {0.0f, 0.5f, 0.0f});
    // Part is a static box placed at the player's origin, inside the player's own collider.
    core::GameObject& part = box("Part", {0.0f, 0.5f, 0.0f});
    part.parent_to(&player);
    part.transform().position = glm::vec3(0.0f);
    for (int frame = 0; frame < 30; ++frame)
        this->frame();
    EXPECT_NEAR(player.transform().position.x, 0.0f, 1e-4f);
    EXPECT_NEAR(player.transform().position.y, 0.5f, 0.01f);
}

TEST_F(Physics, AChildBodyMovesInWorldSpace)
{
    // Parent sits at x = 10 with scale 2; the child's origin ends up at world x = 10, and 6 m/s
    // over 60 frames adds 6 world units to that.
    core::GameObject& parent = object("Parent", {10.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    parent.initialize();
    core::GameObject& child = body("Child", {0.0f, 0.0f, 0.0f});
    child.parent_to(&parent);
    body_of(child).gravity_scale() = 0.0f;
    body_of(child).velocity() = {6.0f, 0.0f, 0.0f};
    for (int frame = 0; frame < 60; ++frame)
        this->frame();
    EXPECT_NEAR(child.world_transform().position.x, 16.0f, 1e-3f) << "6 world units in one second";
}

// Groups far apart, on one wide floor: a crate, a body dropped on it, two bodies sliding into
// each other, a ghost around them all. With many groups the space finds near pairs through
// its broad phase; with one it tests every pair. Both must come to the same, to the bit.
TEST_F(Physics, ACrowdMovesAndHearsAsEachOfItsGroupsAlone)
{
    // 64 groups lie on an 8 × 8 lattice 6 m apart: x and z run from 6 · 0 - 21 = -21 to 6 · 7 - 21
    // = 21, all on the 60-wide floor.
    constexpr int groups = 64;
    constexpr int frames = 90;
    // Every component is added uninitialized, and the object is initialized once they are all in
    // place.
    const auto add = [](space::Space& into, const std::string& name, const glm::vec3& position,
                        const glm::vec3& scale, bool moves, bool ghost = false) -> core::GameObject& {
        core::GameObject& made = into.add_object(name);
        made.transform().position = position;
        made.transform().scale = scale;
        made.add_uninitialized<collision::BoxCollider>()->set_ghost(ghost);
        if (moves)
            made.add_uninitialized<phy::RigidBody>();
        made.initialize();
        return made;
    };
    // The group's bodies, its objects all heard by the journal.
    const auto group = [&](space::Space& into, int index, test::Journal& journal) {
        // The dot keeps tags apart when lines are matched by suffix: "Crate.11" ends with ".11"
        // but not with ".1".
        const std::string tag = std::string(".").append(std::to_string(index));
        const glm::vec3 at(6.0f * static_cast<float>(index % 8) - 21.0f, 0.0f, 6.0f * static_cast<float>(index / 8) - 21.0f);
        std::vector<core::GameObject*> bodies;
        journal.listen(add(into, "Crate" + tag, at + glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(1.0f), false));
        journal.listen(add(into, "Zone" + tag, at + glm::vec3(0.0f, 0.5f, 0.5f), {5.0f, 1.0f, 5.0f}, false, true));
        bodies.push_back(&add(into, "Drop" + tag, at + glm::vec3(0.3f, 8.0f, -0.2f), glm::vec3(0.8f), true));
        bodies.push_back(&add(into, "Left" + tag, at + glm::vec3(-2.0f, 0.4f, 1.6f), glm::vec3(0.8f), true));
        bodies.push_back(&add(into, "Right" + tag, at + glm::vec3(2.0f, 0.5f, 1.5f), glm::vec3(1.0f), true));
        // Left and Right are sent toward each other.
        body_of(*bodies[1]).set_velocity({9.0f, 0.0f, 0.0f});
        body_of(*bodies[2]).set_velocity({-7.0f, 0.0f, 0.2f});
        for (core::GameObject* body : bodies)
            journal.listen(*body);
        return bodies;
    };
    // Steps the physics and dispatches its events directly, frame by frame, without the game's
    // frame loop.
    const auto run = [](space::Space& in) {
        for (int frame = 0; frame < frames; ++frame) {
            in.physics().step(test::dt);
            in.physics().dispatch_collision_events();
        }
    };

    add(space, "Floor", {0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f}, false);
    test::Journal crowd_journal;
    std::vector<std::vector<core::GameObject*>> crowd;
    for (int index = 0; index < groups; ++index)
        crowd.push_back(group(space, index, crowd_journal));
    run(space);
    const std::vector<std::string> heard = crowd_journal.take();

    for (int index = 0; index < groups; ++index) {
        // Each group is rebuilt alone in a new space that has the same floor.
        space::Space& alone = game.create_space("Alone" + std::to_string(index));
        add(alone, "Floor", {0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f}, false);
        test::Journal journal;
        const std::vector<core::GameObject*> bodies = group(alone, index, journal);
        run(alone);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            // These are exact float comparisons: positions and velocities must match to the bit.
            EXPECT_EQ(crowd[index][i]->transform().position, bodies[i]->transform().position) << bodies[i]->name();
            EXPECT_EQ(body_of(*crowd[index][i]).velocity(), body_of(*bodies[i]).velocity()) << bodies[i]->name();
        }
        // The crowd's lines heard by this group's objects, in their order.
        const std::string tag = std::string(".").append(std::to_string(index));
        std::vector<std::string> heard_here;
        // A line's first word is the name of the object that heard it, and its tag says which
        // group that object belongs to.
        for (const std::string& line : heard)
            if (line.substr(0, line.find(' ')).ends_with(tag))
                heard_here.push_back(line);
        EXPECT_EQ(heard_here, journal.take()) << "group " << index;
    }
}

TEST_F(Physics, TheFrameLoopRunsPhysicsOnlyWhileTheSpaceRuns)
{
    core::GameObject& crate = body("Crate", {0.0f, 10.0f, 0.0f});
    game.run_frame();
    const float after_one = crate.transform().position.y;
    EXPECT_LT(after_one, 10.0f);

    space.pause().set_pause(true);
    for (int frame = 0; frame < 5; ++frame)
        game.run_frame();
    // While paused, five frames must leave the height exactly unchanged.
    EXPECT_EQ(crate.transform().position.y, after_one);
}

// Box colliders of 3e38 metres, as many as make the step and the collision pass keep a grid:
// frames still run, and the body inside them meets them all.
TEST_F(Physics, HugeBoxesStillMeetTheBodyInsideThem)
{
    constexpr int huge = 70;
    // Size is a JSON array of three 3e38 values, read by BoxCollider::from_json.
    Json::Value size(Json::objectValue);
    for (int axis = 0; axis < 3; ++axis)
        size["Size"].append(3e38);
    for (int i = 0; i < huge; ++i) {
        core::GameObject& wall = object("Wall" + std::to_string(i), {static_cast<float>(i), 0.0f, 0.0f});
        wall.add_uninitialized<collision::BoxCollider>()->from_json(size);
        wall.initialize();
    }
    core::GameObject& crate = body("Crate", {0.0f, 3.0f, 0.0f});
    test::Journal journal;
    journal.listen(crate);
    for (int frame = 0; frame < 3; ++frame)
        this->frame();
    const std::vector<std::string> lines = journal.take();
    // Each of the 70 walls, all of which contain the crate, must start a contact with it exactly
    // once within the three frames.
    for (int i = 0; i < huge; ++i)
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Crate started Wall" + std::to_string(i)), 1) << i;
}

TEST(RigidBodyData, KeysAndDefaults)
{
    phy::RigidBody body;
    Json::Value written;
    body.to_json(written);
    // The defaults written by to_json are gravity scale 1, friction 0.5, mass 1, dynamic, and a
    // velocity of three elements.
    EXPECT_EQ(written["GravityScale"].asFloat(), 1.0f);
    EXPECT_EQ(written["Friction"].asFloat(), 0.5f);
    EXPECT_EQ(written["Mass"].asFloat(), 1.0f);
    EXPECT_TRUE(written["Dynamic"].asBool());
    EXPECT_EQ(written["Velocity"].size(), 3u);

    Json::Value data;
    data["Dynamic"] = false;
    data["GravityScale"] = 0.25;
    data["Velocity"] = Json::Value(Json::arrayValue);
    for (double v : {1.0, 2.0, 3.0})
        data["Velocity"].append(v);
    // Only the keys given are changed; Mass is absent from the data and keeps its default.
    body.from_json(data);
    EXPECT_FALSE(body.is_dynamic());
    EXPECT_EQ(body.gravity_scale(), 0.25f);
    EXPECT_EQ(body.velocity(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(body.mMass, 1.0f) << "missing keys leave values alone";
}

TEST(RigidBodyData, CreatedByItsNameInData)
{
    // The type is looked up by its class name, as data naming the component would do.
    const rtti::Type* type = rtti::Type::find("RigidBody");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->creator(), nullptr);
    EXPECT_TRUE(type->is_derived_from(core::Component::TYPE));
    EXPECT_NE(dynamic_cast<phy::RigidBody*>(type->creator()->create().get()), nullptr);
}

} // namespace
