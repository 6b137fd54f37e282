/*
 * Drives the team selection screen through its inputs and checks the team globals it fills. Each
 * of four icons is bound to a controller slot, moves between red and blue with the pad or stick,
 * joins with A and leaves with B, and a side with two players refuses more. The level choice steps
 * with triggers and page keys, and once both sides are full the chosen entry starts, through the
 * loading level when one is configured. team_player_counts, team_controller_slots and
 * last_played_level outlive a level load, so tests that depend on them reset them first.
 */
#include "flow_scene.h"

#include "flow/player_select_team.h"
#include "flow/saturate_trigger.h"
#include "flow/team_selection_system.h"
#include "player/team_selection.h"

#include <corvane/application/config.h>
#include <corvane/graphics/sprite.h>
#include <corvane/input/key.h>
#include <corvane/input/testing.h>
#include <corvane/random/random.h>

#include <functional>
#include <set>

namespace test {
namespace {

using input::controller::Slot;

class TeamSelectionTest : public FlowScene {
protected:
    // Every test starts with four connected pads, so each icon finds a controller when the level
    // loads; the keyboard test disconnects them again.
    void SetUp() override
    {
        FlowScene::SetUp();
        for (unsigned port = 0; port < 4; ++port)
            input::testing::connect(port);
        run_frame(); // the ports are plugged in before the screen starts
    }
    // Icons are named PlayerIcon1 to PlayerIcon4, and icon i is bound to controller slot i - 1, so
    // port 0 drives icon 1.
    PlayerSelectTeam& icon(int i) const { return component<PlayerSelectTeam>("PlayerIcon" + std::to_string(i)); }
    TeamSelectionSystem& choice() const { return component<TeamSelectionSystem>("LevelChoice"); }
    // Taps the button and runs one frame, so the screen has read the press before the test checks
    // anything.
    void press(unsigned port, Button button)
    {
        input::testing::tap_button(port, button);
        run_frame();
    }
    // Copies the joined slots into a vector so tests can compare them, in join order, with
    // EXPECT_EQ.
    std::vector<Slot> joined(Team team) const
    {
        const auto slots = joined_controller_slots(team);
        return {slots.begin(), slots.end()};
    }
};

TEST_F(TeamSelectionTest, EachIconTakesAControllerAndJoinsTheSideItStandsOn)
{
    load("team_selection");
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(icon(i).controller.slot(), Slot(static_cast<std::uint32_t>(i - 1))) << i;

    press(1, Button::A); // icon 2 joins red first
    press(0, Button::A); // then icon 1
    EXPECT_EQ(joined(Team::red), (std::vector<Slot>{Slot(1), Slot(0)})) << "in join order";
    EXPECT_TRUE(icon(1).joined);
    EXPECT_FLOAT_EQ(component<Sprite>("PlayerIcon1").color().a, 1.0f);
    EXPECT_FLOAT_EQ(object("PlayerIcon1").children().front()->get<Sprite>()->color().r, 0.0f) << "green mark";

    // Two players already stand on red, so this A is refused: the count stays at 2 and the icon
    // keeps half alpha.
    press(2, Button::A); // red is full
    EXPECT_FALSE(icon(3).joined);
    EXPECT_EQ(team_player_counts[0], 2u);
    EXPECT_FLOAT_EQ(component<Sprite>("PlayerIcon3").color().a, 0.5f);

    // Moves: the pad's right to blue, the stick back to red, then A joins blue.
    press(2, Button::DPadRight);
    EXPECT_EQ(icon(3).mTeam, Team::blue);
    // Blue puts the icon at x = 4, red at x = -4.
    EXPECT_FLOAT_EQ(object("PlayerIcon3").transform().position.x, 4.0f);
    input::testing::set_left_stick(2, {-1.0f, 0.0f});
    run_frame();
    input::testing::set_left_stick(2, {0.0f, 0.0f});
    EXPECT_EQ(icon(3).mTeam, Team::red);
    EXPECT_FLOAT_EQ(object("PlayerIcon3").transform().position.x, -4.0f);
    input::testing::set_left_stick(2, {0.1f, 0.0f}); // inside the dead zone
    run_frame();
    EXPECT_EQ(icon(3).mTeam, Team::red);
}

TEST_F(TeamSelectionTest, JoinAndMoveInOneFrame)
{
    struct Case {
        const char* what;
        bool red_full;
        Team side_after;
        bool joined_after;
    };
    const Case cases[] = {
        {"a join keeps the icon on its side", false, Team::red, true},
        {"a refused join lets the move happen", true, Team::blue, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counts outlive load(), so each case clears them before loading the screen.
        team_player_counts = {};
        load("team_selection");
        if (c.red_full)
            team_player_counts[0] = 2;
        // Icon 4 gets A and DPadRight in the same frame: if red has room the join is taken and the
        // move is dropped; if red is full the join is refused and the icon moves to blue.
        input::testing::tap_button(3, Button::A);
        input::testing::tap_button(3, Button::DPadRight);
        run_frame();
        EXPECT_EQ(icon(4).mTeam, c.side_after);
        EXPECT_EQ(icon(4).joined, c.joined_after);
    }
}

TEST_F(TeamSelectionTest, LeavingTakesTheSlotOutAndKeepsTheOthersInOrder)
{
    load("team_selection");
    press(0, Button::A);
    press(1, Button::A);
    // Port 0 leaves while port 1 stays joined, so the remaining slot must keep its place in red's
    // list.
    press(0, Button::B);
    EXPECT_EQ(joined(Team::red), std::vector<Slot>{Slot(1)});
    EXPECT_FALSE(icon(1).joined);
    EXPECT_FLOAT_EQ(component<Sprite>("PlayerIcon1").color().a, 0.5f) << "its own alpha again";
    EXPECT_FLOAT_EQ(object("PlayerIcon1").children().front()->get<Sprite>()->color().g, 1.0f) << "white mark";

    // A joined icon only leaves: its moves are ignored.
    press(1, Button::DPadRight);
    EXPECT_EQ(icon(2).mTeam, Team::red);
}

TEST(RemoveTeamSlot, RemovesOnlyAJoinedSlotOfTheTeam)
{
    struct Case {
        const char* what;
        std::vector<std::uint32_t> red; // joined in this order
        std::uint32_t removed;
        std::uint32_t team;
        bool result;
        std::vector<std::uint32_t> red_after;
    };
    // Removal succeeds only for a slot joined on the given team; team 3 has no places and is
    // refused like a slot that never joined, leaving red's list as it was.
    const Case cases[] = {
        {"the first of two", {0, 1}, 0, 0, true, {1}},
        {"the second of two", {0, 1}, 1, 0, true, {0}},
        {"a slot that never joined", {0, 1}, 2, 0, false, {0, 1}},
        {"a slot of the other team", {0}, 0, 1, false, {0}},
        {"a team without places", {0}, 0, 3, false, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        team_player_counts = {};
        team_controller_slots = {};
        // Builds red's list by hand in join order, counting each entry into team_player_counts[0],
        // without loading any screen.
        for (const std::uint32_t slot : c.red)
            team_controller_slots[0][team_player_counts[0]++] = Slot(slot);
        EXPECT_EQ(remove_team_slot(Slot(c.removed), Team(c.team)), c.result);
        std::vector<std::uint32_t> after;
        for (const Slot slot : joined_controller_slots(Team::red))
            after.push_back(slot.index());
        EXPECT_EQ(after, c.red_after);
    }
    // Clears the count this test set, so later tests do not start with slots counted on red.
    team_player_counts = {};
}

TEST_F(TeamSelectionTest, AKeyboardIconJoinsWithEnterButCannotLeave)
{
    // Without any pad every icon falls back to the keyboard; the frame lets the disconnects
    // register before the screen loads.
    for (unsigned port = 0; port < 4; ++port)
        input::testing::disconnect(port);
    run_frame();
    load("team_selection");
    EXPECT_FALSE(icon(1).controller);
    input::testing::tap_key(Key::RIGHT);
    run_frame();
    EXPECT_EQ(icon(1).mTeam, Team::blue);
    input::testing::tap_key(Key::RETURN);
    run_frame();
    EXPECT_TRUE(icon(1).joined);
    EXPECT_EQ(team_player_counts[1], 2u) << "every keyboard icon reads the same keys";
    input::testing::tap_key(Key::LEFT);
    run_frame();
    EXPECT_EQ(icon(1).mTeam, Team::blue) << "no way back once joined";
}

TEST_F(TeamSelectionTest, TriggersAndPageKeysStepThroughTheLevels)
{
    struct Step {
        const char* what;
        std::function<void()> input;
        std::uint64_t index_after;
    };
    // A trigger steps only when it passes 0.8 after being below it, so holding or stopping at
    // exactly 0.8 does nothing. Each controller that crosses in a frame steps once, so two left
    // triggers take index 2 to 0, and stepping back from 0 wraps to 3, the last of the four
    // entries. Page Down and Page Up in the same frame cancel out.
    const Step steps[] = {
        {"a right trigger past 0.8", [] { input::testing::set_right_trigger(0, 0.9f); }, 1},
        {"held: no more steps", [] {}, 1},
        {"pulled only to 0.8: not past it", [] { input::testing::set_right_trigger(1, 0.8f); }, 1},
        {"released below 0.8 and pulled again", [] { input::testing::set_right_trigger(0, 0.5f); }, 1},
        {"...", [] { input::testing::set_right_trigger(0, 1.0f); }, 2},
        {"two controllers' left triggers at once", [] {
             input::testing::set_left_trigger(2, 1.0f);
             input::testing::set_left_trigger(3, 1.0f);
         }, 0},
        {"the left trigger at 0 wraps to the last entry", [] {
             input::testing::set_left_trigger(2, 0.0f);
             input::testing::set_left_trigger(3, 0.0f);
             input::testing::set_left_trigger(1, 0.85f);
         }, 3},
        {"Page Down steps forward and wraps", [] { input::testing::tap_key(Key::NEXT); }, 0},
        {"Page Up steps back", [] { input::testing::tap_key(Key::PRIOR); }, 3},
        {"both in one frame", [] {
             input::testing::tap_key(Key::NEXT);
             input::testing::tap_key(Key::PRIOR);
         }, 3},
    };
    load("team_selection");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.input();
        run_frame();
        EXPECT_EQ(choice().mNextLevelIndex, step.index_after);
    }
    // The pictures follow one frame behind: they show the index as the frame began.
    input::testing::tap_key(Key::NEXT);
    run_frame();
    // After Page Down from 3 to 0 the sprites still show the pictures of entry 3; only the next
    // frame shows entry 0's.
    EXPECT_EQ(component<Sprite>("LevelChoice").texture().key(), "6");
    EXPECT_EQ(object("LevelChoice").find_child_by_name("LevelName")->get<Sprite>()->texture().key(), "7");
    run_frame();
    EXPECT_EQ(component<Sprite>("LevelChoice").texture().key(), "0");
}

TEST_F(TeamSelectionTest, BothTeamsFullStartTheChosenLevelBehindTheLoadingScreen)
{
    // A loading level is set so the start goes through the loading screen; it is cleared at the
    // end so other tests load levels directly.
    application::config().loading_level = "loading";
    load("team_selection");
    choice().mNextLevelIndex = 1;
    press(0, Button::A);
    press(1, Button::A);
    // Ports 2 and 3 first move their icons to blue, then join it; the last join fills both sides
    // and starts entry 1.
    for (const unsigned port : {2u, 3u}) {
        input::testing::tap_button(port, Button::DPadRight);
        run_frame();
        press(port, Button::A);
    }
    EXPECT_EQ(last_played_level.key(), "result_blue");
    EXPECT_EQ(level_key(), "loading");
    EXPECT_FLOAT_EQ(object("Bar").transform().scale.x, 0.0f) << "the bar starts empty";
    // Counts frames until the loading level has handed over to the chosen one.
    const std::uint64_t frames = frames_until([&] { return level_key() != "loading"; });
    EXPECT_LT(frames, 30u);
    EXPECT_EQ(level_key(), "result_blue");
    EXPECT_EQ(team_player_counts[0], 2u) << "the globals survive the level change";
    application::config().loading_level.clear();
}

TEST_F(TeamSelectionTest, AnEntryWithoutALevelDrawsAnotherButNeverTheFirstOrTheLast)
{
    // A null name leaves the entry without a level, an entry the draw must replace.
    const auto entry = [](const char* level) {
        GameLevel game_level;
        if (level)
            game_level.level = resource::manager::get<space::Level>(level);
        return game_level;
    };
    struct Case {
        const char* what;
        std::vector<const char*> levels;
        std::uint64_t index;
        std::set<std::uint64_t> drawn; // empty: nothing starts
    };
    // With five entries, index 4 has no level, so the draw picks among indices 1 to 3 only; with
    // two entries nothing lies between first and last, so the other entry, index 1, is taken.
    const Case cases[] = {
        {"five entries", {"result_red", "result_blue", "result_draw", "result_red", nullptr}, 4, {1, 2, 3}},
        {"three entries", {nullptr, "result_blue", nullptr}, 2, {1}},
        {"a drawn entry without a level starts nothing", {"result_red", nullptr, "result_draw"}, 1, {}},
        {"two entries, too few to draw the usual way", {nullptr, "result_blue"}, 0, {1}},
        {"one entry without a level", {nullptr}, 0, {}},
        {"an entry that has a level is kept", {"result_red", "result_blue"}, 1, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<std::uint64_t> drawn;
        // Sixty seeds make it very likely that every index the draw can reach shows up in the
        // drawn set.
        for (std::uint32_t seed = 1; seed <= 60; ++seed) {
            random::seed(seed);
            last_played_level = nullptr;
            load("team_selection");
            TeamSelectionSystem& system = choice();
            system.mNextLevels.clear();
            for (const char* level : c.levels)
                system.mNextLevels.push_back(entry(level));
            system.mNextLevelIndex = c.index;
            system.start_level();
            // last_played_level is set only when a level starts, so a drawn entry without a level
            // adds nothing to the set.
            if (last_played_level) {
                drawn.insert(system.mNextLevelIndex);
                EXPECT_EQ(last_played_level, system.mNextLevels[system.mNextLevelIndex].level);
            }
        }
        EXPECT_EQ(drawn, c.drawn);
    }
}

TEST_F(TeamSelectionTest, AnEmptyListShowsAndStartsNothing)
{
    load("team_selection");
    choice().mNextLevels.clear();
    // Both sides count as full and a trigger and Page Down are both used, yet with no entries
    // there is nothing to step through or start.
    team_player_counts = {2, 2};
    input::testing::set_right_trigger(0, 1.0f);
    input::testing::tap_key(Key::NEXT);
    run_frames(3);
    EXPECT_EQ(level_key(), "team_selection");
    EXPECT_FALSE(last_played_level);
}

TEST_F(TeamSelectionTest, TriggerIconsLightUpWhileTheirSideIsPulled)
{
    load("team_selection");
    // A trigger icon shows its side is pulled by raising its red channel from 1 to 2.
    const auto grey = [&](const char* name) { return component<Sprite>(name).color().r; };
    run_frame();
    EXPECT_FLOAT_EQ(grey("RightTrigger"), 1.0f);
    // Controller 3 at 0.81 is just past the 0.8 threshold, and only the right icon lights.
    input::testing::set_right_trigger(3, 0.81f);
    run_frame();
    EXPECT_FLOAT_EQ(grey("RightTrigger"), 2.0f);
    EXPECT_FLOAT_EQ(grey("LeftTrigger"), 1.0f);
    EXPECT_FLOAT_EQ(component<Sprite>("RightTrigger").color().a, 1.0f);
    input::testing::set_right_trigger(3, 0.0f);
    run_frame();
    EXPECT_FLOAT_EQ(grey("RightTrigger"), 1.0f);
}

} // namespace
} // namespace test
