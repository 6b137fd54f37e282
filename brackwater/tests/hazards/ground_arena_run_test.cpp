// The arenas of the ground hazards played headless from their start to the round's winner, by
// the input scripts of the fixtures: four controllers, red playing and blue not.
#include "ground_scene.h"

#include "flow/demo_log.h"
#include "materials/victory.h"
#include "player/team_selection.h"

#include <corvane/input/script.h>
#include <corvane/resource/manager.h>
#include <corvane/space/level.h>

#include <string>
#include <vector>

namespace test {
namespace {

using input::controller::Slot;

class GroundArenaRunTest : public GroundScene {
protected:
    void prepare_globals() override
    {
        GroundScene::prepare_globals();
        team_player_counts = {2, 2};
        team_controller_slots = {{{Slot(0), Slot(1)}, {Slot(2), Slot(3)}}};
        DemoLog::set_sink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override
    {
        input::script::clear();
        DemoLog::set_sink({});
        GroundScene::TearDown();
    }

    // Plays the level with the script until the round's winner is known.
    void play(const std::string& level, const std::string& script)
    {
        input::script::load(BRACKWATER_TEST_FIXTURES "/ground/" + script);
        space().load_level_uninitialized(resource::manager::get<space::Level>(level));
        space().initialize(*game);
        frames = frames_until([&] { return winners.count() > 0; }, 60u * 200u);
    }
    std::vector<std::string> log;
    EventLog<Victory> winners;
    std::uint64_t frames = 0;
};

TEST_F(GroundArenaRunTest, ThicketPlaysToRedsWinWhileTheBlockadeRisesAndFalls)
{
    play("Thicket", "thicket.input");
    ASSERT_EQ(winners.count(), 1u) << "after " << frames << " frames";
    EXPECT_EQ(winners.events[0].team, Team::red);
    const std::vector<std::string> cycle{"blockade up", "blockade down"};
    std::vector<std::string> expected{"level loaded: Thicket", "round started", "material gathered: wood",
                                      "material delivered to the red building (1/1)", "red building level 0 -> 1"};
    for (int walls = 0; walls < 4; ++walls)
        expected.insert(expected.end(), cycle.begin(), cycle.end());
    expected.push_back("winner: red (red building level 1, blue building level 0)");
    EXPECT_EQ(log, expected);
}

TEST_F(GroundArenaRunTest, BurrowPlaysToRedsWinThroughTheMoleTheTrebuchetAndTheQuakes)
{
    play("Burrow", "burrow.input");
    ASSERT_EQ(winners.count(), 1u) << "after " << frames << " frames";
    EXPECT_EQ(winners.events[0].team, Team::red);
    // The mole shakes the ground every 30 s while it is up, the first time 30 s after the level began.
    const std::vector<std::string> expected{
        "level loaded: Burrow",
        "round started",
        "mole hit by Player4",
        "material gathered: wood",
        "material gathered: wood",
        "item crafted: Bomb",
        "trebuchet shot at the blue building",
        "material delivered to the red building (1/1)",
        "red building level 0 -> 1",
        "mole earthquake",
        "mole earthquake",
        "mole earthquake",
        "mole earthquake",
        "earthquake 1/1",
        "mole earthquake",
        "winner: red (red building level 1, blue building level 0)",
    };
    EXPECT_EQ(log, expected);
}

} // namespace
} // namespace test
