#include "hazard_scene.h"

#include "hazards/pirate_ship.h"

#include <corvane/space/space.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace test {
namespace {

struct Voyage {
    float min_pos;
    float bomb_start;
    float bomb_end;
    float max_pos;
    float velocity;
};

class PirateShipTest : public HazardScene {
protected:
    // A ship sailing along x at height 3 and depth 24, carrying the arena's bomb spawner.
    core::GameObject& launch(const Voyage& voyage, const char* spawner = "\"PirateBombSpawner\"")
    {
        char text[1024];
        std::snprintf(text, sizeof text, R"({
            "name": "Pirate",
            "transform": {"position": [99, 3, 24], "scale": [1, 1, 1], "rotation": [1, 0, 0, 0]},
            "components": [{"type": "PirateShip", "properties": {
                "MovementAxis": 0, "MinPos": %g, "MaxPos": %g, "Velocity": %g, "BombStartPos": %g,
                "BombEndPos": %g, "BombSpawnerArchetype": %s, "EvilLaughSound": {"Sound": "EvilLaugh"}}}]})",
                      voyage.min_pos, voyage.max_pos, voyage.velocity, voyage.bomb_start, voyage.bomb_end, spawner);
        return add_object(text);
    }

    // What one crossing did, frame by frame.
    struct Crossing {
        std::optional<float> spawner_taken_at;   // the ship's x in the frame the spawner came aboard
        std::optional<float> spawner_dropped_at; // ... and in the frame it was let go
        std::optional<float> gone_at;            // ... and in the frame the ship removed itself
        int spawners_taken = 0;
        bool spawner_followed = true; // the spawner kept the ship's x while aboard
    };

    // Destroyed objects are gone by the end of their frame, so the ship's x in a frame is
    // worked out the way the ship moves: one step of dt × Velocity.
    Crossing sail(core::GameObject& ship, int frames)
    {
        Crossing crossing;
        const core::ObjectPtr handle = ship.self();
        const float velocity = ship.get<PirateShip>()->mVelocity;
        core::ObjectPtr aboard; // the spawner carried, while it lives
        bool carrying = false;
        for (int frame = 0; frame < frames; ++frame) {
            const float x = ship.transform().position.x + DT * velocity;
            run_frame();
            const bool ship_gone = !handle;
            if (!ship_gone) {
                const core::ObjectPtr spawner = ship.get<PirateShip>()->bomb_spawner;
                if (spawner && !(spawner == aboard)) {
                    ++crossing.spawners_taken;
                    crossing.spawner_taken_at = x;
                    aboard = spawner;
                    carrying = true;
                }
            }
            if (carrying && !aboard) {
                crossing.spawner_dropped_at = x;
                carrying = false;
            }
            if (carrying)
                crossing.spawner_followed &= std::abs(aboard->world_transform().position.x - x) < 1e-4f;
            if (ship_gone) {
                crossing.gone_at = x;
                break;
            }
        }
        return crossing;
    }
};

TEST_F(PirateShipTest, OneCrossingCarriesOneSpawnerOverItsStretchLaughsOnceAndEndsAtMaxPos)
{
    core::GameObject& ship = launch({0.0f, 10.0f, 20.0f, 30.0f, 5.0f});
    EXPECT_EQ(ship.transform().position.x, 0.0f) << "put at MinPos";
    EXPECT_EQ(ship.transform().position.z, 24.0f) << "the other coordinates stay";
    const float step = 5.0f / 60.0f;

    const core::ObjectPtr handle = ship.self();
    const Crossing crossing = sail(ship, 60 * 7);
    EXPECT_FALSE(handle) << "gone after reaching MaxPos";
    EXPECT_EQ(crossing.spawners_taken, 1);
    ASSERT_TRUE(crossing.spawner_taken_at && crossing.spawner_dropped_at && crossing.gone_at);
    // Each in the first frame at or past its mark.
    EXPECT_GE(*crossing.spawner_taken_at, 10.0f);
    EXPECT_LT(*crossing.spawner_taken_at - step, 10.0f);
    EXPECT_GE(*crossing.spawner_dropped_at, 20.0f);
    EXPECT_LT(*crossing.spawner_dropped_at - step, 20.0f);
    EXPECT_GE(*crossing.gone_at, 30.0f);
    EXPECT_LT(*crossing.gone_at - step, 30.0f);
    EXPECT_TRUE(crossing.spawner_followed) << "the spawner travels with the ship";
    EXPECT_EQ(count("PirateBombSpawner"), 0u);
}

TEST_F(PirateShipTest, WhereTheVoyageBeginsOrHowFastItGoesDecidesWhetherAndWhenItBombs)
{
    struct Case {
        const char* what;
        Voyage voyage;
        int spawners;
        float taken_at; // the ship's x when the spawner came aboard
    };
    const Case cases[] = {
        {"starting inside the stretch bombs in its first update", {12.0f, 10.0f, 20.0f, 30.0f, 6.0f}, 1, 12.1f},
        {"jumping over the whole stretch in one frame never bombs", {0.0f, 10.0f, 11.0f, 3000.0f, 6000.0f}, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::GameObject& ship = launch(c.voyage);
        const Crossing crossing = sail(ship, 2);
        EXPECT_EQ(crossing.spawners_taken, c.spawners);
        if (c.spawners > 0) {
            ASSERT_TRUE(crossing.spawner_taken_at);
            EXPECT_NEAR(*crossing.spawner_taken_at, c.taken_at, 1e-4f);
        }
        ship.destroy();
        run_frame();
    }
}

TEST_F(PirateShipTest, AShipThatCannotReachMaxPosIsReportedOnceAndRemoved)
{
    for (float velocity : {0.0f, -3.0f}) {
        const core::ObjectPtr ship = launch({0.0f, 10.0f, 20.0f, 30.0f, velocity}).self();
        run_frame();
        EXPECT_FALSE(ship) << "velocity " << velocity;
    }
    EXPECT_EQ(reports_about("Velocity of 0 or less"), 1u);

    // Near numbers this large a step of 5/60 is lost to rounding: the ship would stop short.
    constexpr float FAR = std::numeric_limits<float>::max();
    for (const Voyage& voyage : {Voyage{0.0f, 10.0f, 20.0f, 3e38f, 5.0f}, Voyage{0.0f, 10.0f, 20.0f, FAR, 5.0f},
                                 Voyage{-3e38f, 10.0f, 20.0f, 30.0f, 5.0f}}) {
        SCOPED_TRACE(voyage.max_pos);
        const core::ObjectPtr ship = launch(voyage).self();
        run_frame();
        EXPECT_FALSE(ship);
    }
    EXPECT_EQ(reports_about("would stop short of MaxPos"), 1u);
    EXPECT_EQ(count("PirateBombSpawner"), 0u);
}

TEST_F(PirateShipTest, AFastShipCrossesAWayOfLargeNumbers)
{
    // Steps of 1e36 are far more than the spacing of the floats near 3e38: 300 of them.
    const core::ObjectPtr handle = launch({0.0f, 10.0f, 20.0f, 3e38f, 6e37f}).self();
    EXPECT_NEAR(static_cast<double>(frames_until([&] { return !handle; }, 400)), 300.0, 2.0);
    EXPECT_EQ(reports_about("would stop short of MaxPos"), 0u);
}

TEST_F(PirateShipTest, AShipWithoutASpawnerItCanCreateSailsOnWithoutBombsOrLaughter)
{
    core::GameObject& ship = launch({0.0f, 1.0f, 20.0f, 30.0f, 30.0f}, "null");
    const core::ObjectPtr handle = ship.self();
    Crossing crossing = sail(ship, 30);
    ASSERT_TRUE(handle) << "half way over its stretch";
    EXPECT_EQ(sounds_played(ship, "EvilLaugh"), 0u) << "no spawner aboard, nothing to laugh about";
    crossing = sail(ship, 40);
    EXPECT_EQ(crossing.spawners_taken, 0);
    EXPECT_TRUE(crossing.gone_at);
    EXPECT_EQ(reports_about("BombSpawnerArchetype"), 1u) << "told once, not once a frame";
    EXPECT_FALSE(handle);
}

TEST_F(PirateShipTest, TheLaughIsHeardOnceWhenTheSpawnerComesAboard)
{
    core::GameObject& ship = launch({0.0f, 10.0f, 20.0f, 30.0f, 5.0f});
    run_frames(60);
    EXPECT_EQ(sounds_played(ship, "EvilLaugh"), 0u);
    run_frames(121);
    EXPECT_EQ(sounds_played(ship, "EvilLaugh"), 1u);
    run_frames(120);
    EXPECT_EQ(sounds_played(ship, "EvilLaugh"), 1u) << "past the stretch";
}

} // namespace
} // namespace test
