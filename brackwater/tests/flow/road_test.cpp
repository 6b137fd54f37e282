/*
 * Plays the bundled demo the way the program starts: it loads the engine config, takes dt and the
 * random seed from it, sends demo log lines into a Road record, loads the scripted input, then
 * runs frames from the first level. The run stops when the game asks to quit or after 20000
 * frames. One test checks the order of levels, the team seats, the winner and the order of log
 * lines. The other plays twice and compares frame counts, logs and state hashes to show that the
 * same script gives the same game.
 */
#include "flow_scene.h"
#include "state_hash.h"

#include "flow/demo_log.h"
#include "player/team_selection.h"

#include <corvane/application/config.h>
#include <corvane/application/time.h>
#include <corvane/input/frame.h>
#include <corvane/input/script.h>
#include <corvane/random/random.h>

namespace test {
namespace {

using input::controller::Slot;

// What one run of the bundled demo went through.
struct Road {
    std::vector<std::string> levels; // each level the main space showed, in order
    std::vector<std::string> log;    // the demo log's lines
    std::vector<std::uint64_t> checkpoints; // state hashes every 500 frames
    // Frames run before the game asked to quit or the cap was hit.
    std::uint64_t frames = 0;
};

class RoadTest : public FlowScene {
protected:
    // The program's own start: the engine's settings, the demo's script, the intro.
    Road play_demo()
    {
        // Resets the fixture so that each call, including the second one in the determinism test,
        // starts from a fresh game.
        TearDown();
        SetUp();
        application::config() = application::load_config(MARROWICK_DATA_DIR);
        Time::dt = application::config().dt;
        // Seeding from the config makes random draws repeat between runs.
        random::seed(application::config().seed);
        events = {};
        Road road;
        DemoLog::set_sink([&road](const std::string& line) { road.log.push_back(line); });
        input::script::load(std::string(MARROWICK_DATA_DIR) + "/demo.input");
        load(application::config().first_level);
        road.levels.push_back(level_key());
        // The 20000-frame cap ends the loop even if the script never quits.
        while (!game->quit_requested() && road.frames < 20000) {
            run_frame();
            ++road.frames;
            // A level is recorded only when the key changes, so a level that lasts many frames
            // adds one entry.
            if (level_key() != road.levels.back())
                road.levels.push_back(level_key());
            // A hash every 500 frames plus one at the end; equal frame counts then give
            // equal-length lists to compare.
            if (road.frames % 500 == 0)
                road.checkpoints.push_back(state_hash(*game));
        }
        road.checkpoints.push_back(state_hash(*game));
        input::script::clear();
        return road;
    }

    void TearDown() override
    {
        // Clears the scripted input and resets the config, so later tests start without the demo's
        // settings.
        input::script::clear();
        FlowScene::TearDown();
        application::config() = {};
    }
};

// The log's lines, in order, each found as the start of a line after the previous one.
void expect_in_order(const std::vector<std::string>& log, const std::vector<std::string>& expected)
{
    // The search position only moves forward, so each expected line must come after the previous
    // match; for example, with expected {"a", "b"} and log {"b", "a"}, "b" is not found.
    std::size_t at = 0;
    for (const std::string& line : expected) {
        // rfind at position 0 is a prefix test, so expected lines can leave off variable endings
        // such as counts.
        while (at < log.size() && log[at].rfind(line, 0) != 0)
            ++at;
        ASSERT_LT(at, log.size()) << "missing, or out of order: \"" << line << "\"";
        // Steps past the match so a repeated expected line needs a later log line.
        ++at;
    }
}

TEST_F(RoadTest, TheDemoPlaysOneRoundFromTheIntroToTheResultAndBack)
{
    const Road road = play_demo();
    EXPECT_TRUE(game->quit_requested()) << "the script ends the game";
    EXPECT_EQ(road.levels, (std::vector<std::string>{"Intro", "TeamSelection", "Loading", "Meadow", "RedWins", "Meadow"}));

    EXPECT_EQ(team_player_counts[0], 2u);
    EXPECT_EQ(team_player_counts[1], 2u);
    EXPECT_EQ(team_controller_slots[0][0], Slot(0));
    EXPECT_EQ(team_controller_slots[0][1], Slot(1));
    EXPECT_EQ(team_controller_slots[1][0], Slot(2)) << "pad 2 joined blue again after leaving";
    EXPECT_EQ(team_controller_slots[1][1], Slot(3));
    EXPECT_EQ(last_played_level.key(), "Meadow");

    ASSERT_FALSE(events.victories.empty());
    EXPECT_EQ(events.victories.front(), static_cast<int>(Team::red));
    EXPECT_EQ(events.round_starts, 1);

    expect_in_order(road.log, {
        "level loaded: Intro",
        "level loaded: TeamSelection",
        "player joined red (red 1/2",
        "player joined red (red 2/2",
        "player joined blue (red 2/2, blue 1/2)",
        "player left blue",
        "player joined blue (red 2/2, blue 2/2)",
        "level loaded: Loading",
        "level loaded: Meadow",
        "round started",
        "material gathered: wood",
        "material delivered to the red building (1/2)",
        "material refined: wood -> refined_wood",
        "material gathered: stone",
        "item crafted: Bumper",
        "material delivered to the red building (2/2)",
        "red building level 0 -> 1",
        "winner: red (red building level 1, blue building level 0)",
        "level loaded: RedWins",
        "level loaded: Meadow",
    });
    // A separate scan from the start checks that blue's delivery falls between the round start and
    // the winner, whatever its place among red's lines.
    expect_in_order(road.log, {"round started", "material delivered to the blue building (1/2)", "winner: red"});
}

TEST_F(RoadTest, TheSameScriptGivesTheSameGameTwice)
{
    const Road first = play_demo();
    const Road second = play_demo();
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.log, second.log);
    ASSERT_EQ(first.checkpoints.size(), second.checkpoints.size());
    for (std::size_t i = 0; i < first.checkpoints.size(); ++i)
        EXPECT_EQ(first.checkpoints[i], second.checkpoints[i]) << "checkpoint " << i;
}

} // namespace
} // namespace test
