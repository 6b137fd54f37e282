/*
 * Tests the pirate ship acorn spawner in a hazard scene. After a level is loaded, frames are run
 * until an Acorn object appears, and that frame is kept as the launch frame. The acorn, the
 * scenery Ship and the Camera are then checked at fixed times counted from it. until_seconds
 * converts seconds to frames at 60 a second from launch_frame, so until_launch must run first.
 * Other tests change the spawner's path, speed, archetypes or period before the first sequence,
 * then check the results and the reports the spawner makes.
 */
#include "hazard_scene.h"

#include "hazards/pirate_ship_acorn_spawner.h"

#include <corvane/space/space.h>

#include <glm/geometric.hpp>

#include <cmath>

namespace test {
namespace {

class AcornSpawnerTest : public HazardScene {
protected:
    PirateShipAcornSpawner& spawner() const { return component<PirateShipAcornSpawner>("Spawner"); }

    // Runs to the frame in which the sequence starts; the acorn is there from then on.
    core::ObjectPtr until_launch()
    {
        // If no acorn appears, the failure is recorded and the test goes on, so callers check the
        // returned pointer themselves.
        EXPECT_LE(frames_until([&] { return count("Acorn") > 0; }, 200), 200u) << "no sequence started";
        launch_frame = game->frame();
        return space().find_object("Acorn");
    }
    // Runs until the sequence's queues have run for the seconds (they run in the launch frame too).
    void until_seconds(float seconds)
    {
        // The minus one counts the launch frame as the first frame. For 1.5 seconds, lround(90)
        // gives a target of launch_frame + 89.
        const auto target = launch_frame + static_cast<std::uint64_t>(std::lround(seconds * 60.0f)) - 1;
        while (game->frame() < target)
            run_frame();
    }
    float camera_y() const { return object("Camera").transform().position.y; }
    glm::vec3 ship_position() const { return object("Ship").transform().position; }

    static glm::vec2 ground(const core::ObjectPtr& object)
    {
        return {object->transform().position.x, object->transform().position.z};
    }

    // Set only by until_launch, and read by until_seconds.
    std::uint64_t launch_frame = 0;
};

// Movement of one frame at the path's speed, plus rounding.
constexpr float ONE_STEP = 2.0f / 60.0f + 1e-3f;

TEST_F(AcornSpawnerTest, TheAcornWalksItsPathThenThePirateShipComesAndTheCameraRisesAndFalls)
{
    load("sequence.json");
    run_frames(55);
    EXPECT_EQ(count("Acorn"), 0u) << "one Period after the level starts";
    const core::ObjectPtr acorn = until_launch();
    ASSERT_TRUE(acorn);
    // Raising the period once the sequence has started keeps a second sequence from beginning
    // during the checks.
    spawner().mPeriod = 1000.0f; // this sequence alone
    EXPECT_NEAR(glm::distance(ground(acorn), {0.0f, 0.0f}), 0.0f, ONE_STEP) << "starts at the spawner";
    // The resting y is read after 30 frames and compared again near the end of the path, to show
    // that the path moves only x and z.
    const float resting_y = [&] {
        run_frames(30);
        return acorn->transform().position.y;
    }();

    // Each segment lasts its x-z length over Velocity 2; the repeated point costs nothing.
    until_seconds(1.5f);
    // From (0,0) to (3,0) is 3 units, which takes 1.5 seconds at speed 2. The next 4 units to
    // (3,4) end at 3.5 s, and the 3 units back to (0,4) end at 5.0 s.
    EXPECT_NEAR(glm::distance(ground(acorn), {3.0f, 0.0f}), 0.0f, ONE_STEP);
    until_seconds(3.5f);
    EXPECT_NEAR(glm::distance(ground(acorn), {3.0f, 4.0f}), 0.0f, ONE_STEP);
    EXPECT_EQ(count("PirateShip"), 0u);
    until_seconds(5.0f);
    EXPECT_NEAR(glm::distance(ground(acorn), {0.0f, 4.0f}), 0.0f, ONE_STEP);
    run_frames(2);
    EXPECT_FLOAT_EQ(acorn->transform().position.y, resting_y) << "the path never moves y";

    // The pirate ship, at its spawn position, with the camera on the way up.
    ASSERT_EQ(count("PirateShip"), 1u);
    const glm::vec3 pirate = object("PirateShip").transform().position;
    EXPECT_FLOAT_EQ(pirate.y, 3.0f);
    EXPECT_FLOAT_EQ(pirate.z, 24.0f);
    EXPECT_EQ(spawner().pirate_ship, object("PirateShip").self());
    until_seconds(6.5f);
    EXPECT_NEAR(camera_y(), 26.0f, 0.25f);

    // Meanwhile the scenery ship waits, sails forward (+x), reappears behind and comes home.
    until_seconds(7.0f);
    EXPECT_NEAR(ship_position().x, 0.0f, ONE_STEP);
    until_seconds(8.0f);
    EXPECT_NEAR(ship_position().x, 2.0f, 0.1f);
    run_frame();
    // An exact comparison: the camera must land on 32 itself, not just near it.
    EXPECT_EQ(camera_y(), 32.0f) << "settles exactly";
    EXPECT_TRUE(acorn) << "stays WaitDuration after the camera's rise";
    until_seconds(9.0f);
    run_frame();
    // The acorn pointer reads false once the acorn has been destroyed.
    EXPECT_FALSE(acorn);
    EXPECT_NEAR(ship_position().x, -4.0f, 1e-4f) << "put behind its mooring";
    until_seconds(10.5f);
    EXPECT_NEAR(camera_y(), 26.0f, 0.25f) << "coming back down";
    until_seconds(12.0f);
    run_frame();
    EXPECT_EQ(camera_y(), 20.0f);
    until_seconds(14.0f);
    run_frame();
    EXPECT_NEAR(ship_position().x, 0.0f, 0.05f);
    EXPECT_FLOAT_EQ(ship_position().y, 1.0f);
    EXPECT_FLOAT_EQ(ship_position().z, 30.0f);
}

TEST_F(AcornSpawnerTest, WithoutAPathTheShipComesAtOnceAndFreeSpeedsOrEmptySegmentsNeverHang)
{
    struct Case {
        const char* what;
        std::vector<glm::vec2> path;
        float velocity;
    };
    // Every case must still create the ship in the launch frame, start the camera rising, and
    // leave no NaN in the acorn's position.
    const Case cases[] = {
        {"an empty path", {}, 2.0f},
        {"a speed of 0 moves the acorn at once", {{3.0f, 0.0f}, {0.0f, 4.0f}}, 0.0f},
        {"a negative speed too", {{3.0f, 0.0f}, {0.0f, 4.0f}}, -2.0f},
        {"and one too small for the way to take a time a float holds",
         {{3.0f, 0.0f}, {0.0f, 4.0f}}, 1e-40f},
        // A frame's step over a far shorter time would carry the acorn many times the way off.
        {"and one too large for the way to take a frame", {{3.0f, 0.0f}, {0.0f, 4.0f}}, 3e38f},
        // No time over no way: nothing to share out between the tweens that follow.
        {"points that go nowhere, at a speed of 0 too", {{0.0f, 0.0f}, {0.0f, 0.0f}}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        load("sequence.json");
        spawner().mPath = c.path;
        spawner().mVelocity = c.velocity;
        const core::ObjectPtr acorn = until_launch();
        ASSERT_EQ(count("PirateShip"), 1u) << "created in the frame the sequence starts";
        run_frame();
        EXPECT_GT(camera_y(), 20.0f) << "rising";
        // An empty path has no end point to compare the acorn with.
        if (!c.path.empty()) {
            EXPECT_NEAR(glm::distance(ground(acorn), c.path.back()), 0.0f, 1e-4f);
        }
        EXPECT_FALSE(std::isnan(acorn->transform().position.x));
    }
}

TEST_F(AcornSpawnerTest, ALevelWithoutShipOrCameraIsToldOnceAndTheSequenceKeepsItsTiming)
{
    load("sequence_without_scenery.json");
    // Both reports come during loading, one for each missing scenery object.
    EXPECT_EQ(reports_about("\"Ship\""), 1u);
    EXPECT_EQ(reports_about("\"Camera\""), 1u);
    const core::ObjectPtr acorn = until_launch();
    until_seconds(1.5f);
    run_frame();
    EXPECT_EQ(count("PirateShip"), 1u);
    until_seconds(6.0f);
    EXPECT_FALSE(acorn) << "gone after the camera's three seconds and the wait";
    until_seconds(30.0f);
    // The camera is looked for again at each sequence, yet the report count stays at one.
    EXPECT_EQ(reports_about("\"Camera\""), 1u) << "told once, though looked for at each sequence";
}

TEST_F(AcornSpawnerTest, MissingArchetypesAreToldOnceAndSkipped)
{
    load("sequence.json");
    spawner().mAcorn = nullptr;
    spawner().mShip = nullptr;
    run_frames(61 + 60 * 6);
    EXPECT_EQ(count("Acorn"), 0u);
    EXPECT_EQ(count("PirateShip"), 0u);
    EXPECT_EQ(reports_about("\"Acorn\""), 1u);
    EXPECT_EQ(reports_about("no pirate ship comes"), 1u);
    EXPECT_GT(camera_y(), 20.0f) << "the camera still rises for the ship's time";
}

TEST_F(AcornSpawnerTest, APeriodOfZeroOrLessStartsNothing)
{
    for (float period : {0.0f, -1.0f}) {
        TearDown();
        SetUp();
        load("sequence.json");
        spawner().mPeriod = period;
        run_frames(120);
        EXPECT_EQ(count("Acorn"), 0u) << period;
        // The spawner has no action queues at all, which shows that no sequence was ever
        // scheduled, not merely that one was left empty.
        EXPECT_FALSE(object("Spawner").has_action_queues());
    }
}

} // namespace
} // namespace test
