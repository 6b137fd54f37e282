/*
 * Checks that players keep playing when a level's data lacks objects the player code expects, and
 * that each gap is reported in an error message box without repeats. It also checks that
 * degenerate turn settings and a camera that starts after the players leave movement finite and
 * working. Each test loads a level through the PlayerScene fixture, drives it with the input
 * testing helpers, and then counts the captured boxes by their text. play_a_while runs input and
 * damage after loading, so reports raised during play are caught as well as those raised at load.
 */
#include "player_scene.h"

#include "player/missing_object_report.h"
#include "player/running_anim.h"
#include "tests/support/message_box_capture.h"

#include <corvane/core/archetype.h>
#include <corvane/input/testing.h>
#include <corvane/resource/manager.h>
#include <corvane/space/space.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <string>

namespace test {
namespace {

class PlayerFaultsTest : public PlayerScene {
protected:
    // Runs, turns, attacks and gets hurt for a while: what a player does with any level.
    void play_a_while()
    {
        // G is held through the whole run, so the walk and the turn that follow happen while
        // running.
        input::testing::press_key(Key::G);
        input::testing::press_key(Key::W);
        run_frames(40);
        // D is added while W is still held, which gives a diagonal and makes the player turn.
        input::testing::press_key(Key::D);
        // A tap of RETURN starts an attack midway through the run.
        input::testing::tap_key(Key::RETURN);
        run_frames(80);
        input::testing::release_key(Key::W);
        input::testing::release_key(Key::D);
        input::testing::release_key(Key::G);
        // One point of damage to every object that has a HealthSystem, so health and its feedback
        // change during play.
        for (const auto& object : game->main_space().objects())
            if (auto* health = object->get<HealthSystem>())
                health->take_damage(1);
        run_frames(60);
    }
    // Counts the captured boxes whose text contains the given substring. Each match must also have
    // the missing-object title and the error style, so a right count with the wrong kind of box
    // still fails.
    std::size_t boxes_mentioning(const std::string& text) const
    {
        std::size_t count = 0;
        for (const auto& box : boxes.boxes)
            if (box.text.find(text) != std::string::npos) {
                EXPECT_EQ(box.title, MISSING_OBJECT_TITLE);
                EXPECT_EQ(box.style, ERROR_BOX_STYLE);
                ++count;
            }
        return count;
    }

    // Collects every message box shown while the fixture lives, across load and play alike.
    MessageBoxCapture boxes;
};

TEST_F(PlayerFaultsTest, ALevelWithoutTheFeedbackObjectSaysSoOnceAndPlaysOn)
{
    load("no_feedback.json");
    play_a_while();
    // Exactly one box over the whole run shows the report is not repeated on later frames.
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes_mentioning("\"HealthStaminaFeedback\""), 1u);
    const PlayerParts p = player("Player1");
    // Damage still lands without the feedback object: the single point taken in play_a_while
    // leaves health at 2.
    EXPECT_EQ(p.health->health, 2);
    // Running and attacking still spend stamina.
    EXPECT_LT(p.stamina->stamina, 100.0f);
}

TEST_F(PlayerFaultsTest, MissingBarsAndHeartsOfAPlayerAreEachSaidOnce)
{
    load("partial_feedback.json"); // complete for Player1, partial for Player2, nothing for Player3
    play_a_while();
    // Two boxes, both about Player2: Player3 lacks everything yet gets none of its own.
    EXPECT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes_mentioning("\"SBar_Player2\""), 1u) << "the first player found lacking is named";
    EXPECT_EQ(boxes_mentioning("\"H_Player2\""), 1u);
    EXPECT_EQ(player("Player2").health->hearts[0] != nullptr, true) << "what is there is still used";
}

TEST_F(PlayerFaultsTest, PlayersWithoutADustEmitterSayItOnceAndWalkOn)
{
    load("one_player.json");
    // Two more players whose data names no dust emitter.
    Json::Value description = resource::manager::get<core::Archetype>("Player")->data();
    // Removes MovingEmitter from the RunningAnim state nested in the first state of
    // PlayerMovementSM, so the copies are built without a dust emitter.
    for (Json::Value& component : description["components"])
        if (component["type"] == "PlayerMovementSM")
            for (Json::Value& state : component["properties"]["States"][0]["properties"]["States"])
                if (state["type"] == "RunningAnim")
                    state["properties"].removeMember("MovingEmitter");
    // The same edited description is reused, and only its name changes between the two copies.
    for (const char* name : {"Player2", "Player3"}) {
        description["name"] = name;
        game->main_space().add_object_from_json(description, "test");
    }
    // Initialising after both objects are added runs their setup, so the box is counted before any
    // frame has run.
    game->main_space().initialize(*game);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes_mentioning("dust emitter"), 1u);
    play_a_while();
    // Still a single box after play: the two emitterless players share one report, and playing
    // adds none.
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(player("Player1").free_movement->inner_machine().get_state<RunningAnim>()->emitter, nullptr);
}

TEST_F(PlayerFaultsTest, TurnFractionsAndTimesOfZeroTurnAtOnceInsteadOfDividingByZero)
{
    load("one_player.json");
    const PlayerParts p = player("Player1");
    struct Case {
        float minimum_percentage;
        float time_for_pi;
    };
    // Zero minimum percentage, zero time for a half turn, both zero, and a negative percentage.
    const Case cases[] = {{0.0f, 1.0f}, {0.35f, 0.0f}, {0.0f, 0.0f}, {-1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minimum_percentage) + " " + std::to_string(c.time_for_pi));
        p.free_movement->mMinimumPercentage = c.minimum_percentage;
        p.free_movement->mTimeForPiAngleInSeconds = c.time_for_pi;
        // Straight on (a turn fraction of 0), a quarter turn, a reversal, and a small turn.
        for (const Key key : {Key::W, Key::D, Key::A, Key::S}) {
            input::testing::press_key(key);
            for (int frame = 0; frame < 30; ++frame) {
                run_frame();
                const glm::vec3 velocity = p.body->velocity();
                // ASSERT ends the case at the first frame that gives a NaN or an infinity, so the
                // trace names the settings that caused it.
                ASSERT_TRUE(std::isfinite(velocity.x) && std::isfinite(velocity.z));
                ASSERT_TRUE(std::isfinite(p.object->transform().forward().x));
                ASSERT_TRUE(std::isfinite(p.free_movement->turn_progress));
            }
            input::testing::release_key(key);
        }
        // After every key the player must still move, so a degenerate setting is handled by
        // turning at once rather than by stopping.
        EXPECT_GT(glm::length(p.body->velocity()), 1.0f) << "still walking";
    }
}

TEST_F(PlayerFaultsTest, ACameraThatStartsAfterThePlayersStillTurnsTheirInput)
{
    // This camera faces the other way round: W walks toward -z once it is taken.
    load("camera_last.json");
    const PlayerParts p = player("Player1");
    input::testing::press_key(Key::W);
    run_frames(10);
    // W must already give a clear -z velocity after ten frames, so the players take the late
    // camera's orientation.
    EXPECT_LT(p.body->velocity().z, -1.0f);
}

} // namespace
} // namespace test
