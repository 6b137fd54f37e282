/*
 * Tests the level presentation. Players are parked at a fixed spot, and after a wait the camera
 * flies through interest points with a skip prompt shown. A four-second countdown follows, and
 * then exactly one round starts, with the players freed and back at their authored places. Each
 * test loads a presentation level through the FlowScene fixture, advances simulated time with
 * run_seconds, run_frames or frames_until, and reads objects and components by name. Some tests
 * change component fields right after loading, or erase an archetype from the resource manager, to
 * reach edge cases such as tiny travel times, empty flights and a missing countdown sprite.
 */
#include "flow_scene.h"

#include "flow/day_night_light.h"
#include "flow/gameloop.h"
#include "flow/level_presentation_camera.h"
#include "player/player_properties.h"

#include <corvane/application/config.h>
#include <corvane/application/time.h>
#include <corvane/graphics/directional_controller.h>
#include <corvane/graphics/particle_emitter.h>
#include <corvane/graphics/sprite.h>
#include <corvane/input/key.h>
#include <corvane/input/testing.h>
#include <corvane/resource/manager.h>

#include <glm/geometric.hpp>

#include <cmath>

namespace test {
namespace {

// The four players the presentation parks; the five-player level checks that an object outside the
// first four is left where it stands.
const char* const PLAYERS[] = {"Player1", "Player2", "Player3", "Player4"};

class PresentationTest : public FlowScene {
protected:
    // The camera object's presentation component, whose fields some tests overwrite after load and
    // before the first frame.
    LevelPresentationCamera& presentation() const { return component<LevelPresentationCamera>("Camera"); }
    const glm::vec3& camera_position() const { return object("Camera").transform().position; }
    // Looks the name up in the main space, so it sees objects such as SkipSprite and Countdown
    // appear and, once destroyed, disappear.
    bool exists(std::string_view name) const { return static_cast<bool>(main().find_object(name)); }
    // A player counts as free only when both can_move and can_act are set; the presentation keeps
    // at least one of them off through the flight and the countdown.
    bool player_free(const char* name) const
    {
        const auto& properties = component<PlayerProperties>(name);
        return properties.can_move && properties.can_act;
    }
};

TEST_F(PresentationTest, ParksFliesCountsDownAndStartsTheRoundOnce)
{
    load("presentation");
    // Holds the authored positions the component saved before parking, to check later that each
    // player is put back.
    std::vector<glm::vec3> authored;
    for (const char* name : PLAYERS) {
        EXPECT_EQ(object(name).transform().position, LevelPresentationCamera::PARKING_SPOT) << name;
        EXPECT_FALSE(player_free(name)) << name;
    }
    for (std::size_t i = 0; i < 4; ++i)
        authored.push_back(presentation().saved_positions[i]);
    EXPECT_EQ(authored[0], glm::vec3(-6.0f, 1.0f, 0.0f));

    // 0.4 s is still inside the 0.5 s wait before the flight; the next 0.2 s passes it, so the
    // skip sprite must appear in between.
    run_seconds(0.4f);
    EXPECT_FALSE(exists("SkipSprite")) << "the flight waits WaitBeforeStart";
    run_seconds(0.2f);
    EXPECT_TRUE(exists("SkipSprite"));
    // While flying, the camera's DirectionalController is off so it cannot fight the flight; the
    // countdown turns it back on.
    EXPECT_FALSE(component<DirectionalController>("Camera").is_enabled());

    run_seconds(1.0f); // at 1.6 s: arrived at the first point, waiting there
    EXPECT_LT(glm::distance(camera_position(), glm::vec3(10.0f, 5.0f, 0.0f)), 0.05f) << "an unclamped ease ends a hair short";

    // The flight ends at 3 s: players back, countdown on.
    const std::uint64_t flown = frames_until([&] { return exists("Countdown"); });
    // The flight ends at 3 s and 1.6 s have already run, so about 1.4 s × 60 = 84 frames remain,
    // give or take two.
    EXPECT_NEAR(static_cast<double>(flown), 84.0, 2.0);
    EXPECT_LT(glm::distance(camera_position(), glm::vec3(0.0f, 8.0f, -10.0f)), 0.05f);
    EXPECT_FALSE(exists("SkipSprite"));
    EXPECT_TRUE(component<DirectionalController>("Camera").is_enabled());
    const Sprite& countdown = component<Sprite>("Countdown");
    EXPECT_EQ(countdown.texture().key(), "countdown_3");
    EXPECT_FLOAT_EQ(countdown.color().b, 0.0f) << "yellow";
    for (const char* name : PLAYERS)
        EXPECT_FALSE(player_free(name)) << "players stand but wait during the countdown: " << name;
    // One cloud emitter per parked player, so four, each bursting the component's CLOUD_PARTICLES.
    const std::vector<core::ObjectPtr> clouds = main().find_all(std::string_view("CloudEmitter"));
    ASSERT_EQ(clouds.size(), 4u);
    for (const core::ObjectPtr& cloud : clouds)
        EXPECT_EQ(cloud->get<ParticleEmitter>()->burst_particles(), LevelPresentationCamera::CLOUD_PARTICLES);
    // The round's timer stays stopped during the countdown and only starts with the round.
    EXPECT_EQ(component<Gameloop>("Timer").start, false);

    // Four seconds of countdown, then the round.
    const std::uint64_t counted = frames_until([&] { return events.round_starts > 0; });
    // Four seconds at the tests' 60 Hz step is 240 frames.
    EXPECT_NEAR(static_cast<double>(counted), 240.0, 1.0);
    EXPECT_FALSE(exists("Countdown"));
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(player_free(PLAYERS[i])) << PLAYERS[i];
        EXPECT_NEAR(object(PLAYERS[i]).transform().position.x, authored[i].x, 0.5f) << "back where it stood";
    }
    EXPECT_TRUE(component<Gameloop>("Timer").start);
    EXPECT_TRUE(component<Sprite>("Units").is_visible());
    // The round start also starts the day-night light, seen as action queues on both light
    // objects.
    EXPECT_TRUE(object("Light").has_action_queues()) << "the day has started";
    EXPECT_TRUE(object("LightShadow").has_action_queues());

    // Two more seconds with no second round start shows that the start fires only once.
    run_seconds(2.0f);
    EXPECT_EQ(events.round_starts, 1);
}

TEST_F(PresentationTest, TheCountdownsFourGrowthsInARowLastFourSecondsAtEveryStep)
{
    // The tests' step and the game's own; a frame more where the float steps fall a hair short.
    const float steps[] = {1.0f / 60.0f, application::load_config(MARROWICK_DATA_DIR).dt, 0.02f};
    for (const float step : steps) {
        SCOPED_TRACE(step);
        // Each step gets a fresh fixture, fresh events and its own Time::dt before the level
        // loads, so no step inherits the previous one's timing.
        TearDown();
        SetUp();
        events = {};
        Time::dt = step;
        load("presentation");
        // Bounds the wait for the countdown, so a flight that never ends fails here instead of
        // hanging.
        ASSERT_LE(frames_until([&] { return exists("Countdown"); }), 1000u);
        const std::uint64_t counted = frames_until([&] { return events.round_starts > 0; });
        EXPECT_NEAR(static_cast<double>(counted), std::round(4.0 / step), 1.0);
    }
}

TEST_F(PresentationTest, SkippingTravelsToTheLastPointOnlyWhileTheFlightRuns)
{
    struct Case {
        const char* what;
        bool can_be_skipped;
        float skip_at; // seconds after the level starts
        bool by_pad;
        float round_at; // seconds until the round starts
    };
    // Unskipped: 0.5 wait + 1 travel + 0.5 pause + 1 travel + 4 countdown = 7 s.
    const Case cases[] = {
        {"Enter during the first travel", true, 1.0f, false, 1.0f + 1.0f + 4.0f},
        {"the pad's Y during the pause at a point", true, 1.75f, true, 1.75f + 1.0f + 4.0f},
        {"a flight that cannot be skipped", false, 1.0f, false, 7.0f},
        {"before the flight has started", true, 0.2f, false, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events = {};
        // Connects pad 0 so the pad case has a controller to tap SKIP_BUTTON on.
        input::testing::connect(0);
        load("presentation");
        // Set after load and before any frame runs, so it holds for the whole flight.
        presentation().mCanBeSkipped = c.can_be_skipped;
        // Stops one 60 Hz frame short of skip_at, so the tap is read in the frame that reaches it.
        run_seconds(c.skip_at - 1.0f / 60.0f);
        if (c.by_pad)
            input::testing::tap_button(0, Button(LevelPresentationCamera::SKIP_BUTTON));
        else
            input::testing::tap_key(Key::RETURN);
        const std::uint64_t frames = frames_until([&] { return events.round_starts > 0; });
        // Frames are turned into seconds and compared with the time left after the skip; for Enter
        // at 1.0 s that is 6.0 − 1.0 = 5 s, within 0.06 s (about 3.6 frames).
        EXPECT_NEAR(static_cast<double>(frames) / 60.0, c.round_at - c.skip_at, 0.06);
        EXPECT_LT(glm::distance(camera_position(), glm::vec3(0.0f, 8.0f, -10.0f)), 0.05f) << "at the last point";
        EXPECT_FALSE(exists("SkipSprite"));
        EXPECT_EQ(events.round_starts, 1);
    }
}

TEST_F(PresentationTest, ATravelShorterThanAFrameArrivesInOne)
{
    struct Case {
        float seconds; // to the first point
        bool arrived;  // two frames into the flight
    };
    // The first two are subnormal floats far below one frame; 0.1 s needs six frames, so it cannot
    // arrive within two.
    const Case cases[] = {{1e-39f, true}, {1e-45f, true}, {0.1f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        load("presentation");
        presentation().mInterestPoints[0].mTimeInterpolatingToThisPoint = std::chrono::duration<float>(c.seconds);
        // Waits until the flight has begun, so the two frames that follow are flight frames.
        frames_until([&] { return presentation().skippable_now; });
        run_frames(2);
        const glm::quat rotation = object("Camera").transform().rotation;
        // A travel time this small must still leave the camera's position and rotation finite.
        ASSERT_TRUE(std::isfinite(camera_position().x) && std::isfinite(rotation.w));
        EXPECT_EQ(glm::distance(camera_position(), glm::vec3(10.0f, 5.0f, 0.0f)) < 1e-4f, c.arrived);
    }
}

// With no point to travel to the flight ends in the frame after it starts; a skip pressed in
// that frame comes first and must end it as well.
TEST_F(PresentationTest, AnEmptyFlightEndsAtOnceEvenWhenSkipped)
{
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "not skipped");
        events = {};
        load("presentation_without_points");
        const glm::vec3 start = camera_position();
        const std::uint64_t waited = frames_until([&] { return presentation().skippable_now; });
        // This level waits about 0.25 s before the flight, not the 0.5 s of the main presentation
        // level.
        EXPECT_NEAR(static_cast<double>(waited) / 60.0, 0.25, 0.02);
        if (skip)
            input::testing::tap_key(Key::RETURN);
        // With or without the skip, this single frame must end the flight and bring up the
        // countdown.
        run_frame();
        EXPECT_FALSE(presentation().skippable_now);
        EXPECT_TRUE(exists("Countdown")) << "the flight is over";
        EXPECT_FALSE(exists("SkipSprite"));
        const std::uint64_t counted = frames_until([&] { return events.round_starts > 0; });
        EXPECT_NEAR(static_cast<double>(counted) / 60.0, 4.0, 0.06);
        // Compared exactly: with no point to go to, the camera must not move at all.
        EXPECT_EQ(camera_position(), start) << "no point to travel to";
        run_seconds(1.0f);
        EXPECT_EQ(events.round_starts, 1);
    }
}

// Without its sprite the countdown still lasts about four seconds, as long as with it.
TEST_F(PresentationTest, TheCountdownTakesFourSecondsAlsoWithoutItsArchetype)
{
    // Indexed by the bool: slot 0 is with the archetype, slot 1 without it.
    std::uint64_t counted[2] = {};
    // The order matters: the first pass needs the archetype that the second pass erases from the
    // shared resource table.
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "without the archetype" : "with the archetype");
        if (missing) {
            // Erases the Countdown archetype from the resource manager's archetype table, so the
            // countdown cannot spawn its sprite.
            auto& archetypes = resource::manager::detail::impl::instance.resources[&core::Archetype::TYPE];
            const auto countdown = resource::manager::detail::find(archetypes, "Countdown");
            ASSERT_NE(countdown, archetypes.end());
            archetypes.erase(countdown);
        }
        events = {};
        load("presentation_without_points");
        // Waits for the flight to start and then to end; the countdown starts when the flight
        // ends.
        frames_until([&] { return presentation().skippable_now; });
        frames_until([&] { return !presentation().skippable_now; });
        EXPECT_EQ(exists("Countdown"), !missing);
        counted[missing] = frames_until([&] { return events.round_starts > 0; });
        // Four frames of slack on the 240-frame countdown, whether or not its sprite exists.
        EXPECT_NEAR(static_cast<double>(counted[missing]), 240.0, 4.0) << "four seconds";
        EXPECT_FALSE(exists("Countdown"));
    }
    EXPECT_NEAR(static_cast<double>(counted[1]), static_cast<double>(counted[0]), 4.0);
}

TEST_F(PresentationTest, OnlyTheFirstFourPlayersAreParked)
{
    load("presentation_five_players");
    // Only four players are counted, even though the level holds a fifth object.
    EXPECT_EQ(presentation().player_count, 4u);
    EXPECT_EQ(object("Scarecrow").transform().position, glm::vec3(20.0f, 1.0f, 20.0f)) << "a fifth stays where it is";
    const std::uint64_t frames = frames_until([&] { return events.round_starts > 0; });
    // No skip, so the full 7 s of wait, flights, pause and countdown pass before the round.
    EXPECT_NEAR(static_cast<double>(frames) / 60.0, 7.0, 0.06);
    for (const char* name : PLAYERS)
        EXPECT_TRUE(player_free(name)) << name;
    EXPECT_EQ(object("Scarecrow").transform().position, glm::vec3(20.0f, 1.0f, 20.0f));
}

} // namespace
} // namespace test
