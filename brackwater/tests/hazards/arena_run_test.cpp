// Each arena of the sea and the sky played headless from its first frame to its winner, with
// the scripted controllers of its input script (fixtures/hazards/<arena>.input), and the
// recorder of those scripts.
#include "hazard_scene.h"

#include "flow/demo_log.h"
#include "flow/round_start_event.h"
#include "materials/victory.h"
#include "player/player_pick_throw.h"

#include <corvane/event/event_handler.h>
#include <corvane/input/script.h>
#include <corvane/input/testing.h>
#include <corvane/physics/rigid_body.h>
#include <corvane/resource/manager.h>
#include <corvane/space/level.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace test {
namespace {

struct Outcome {
    std::vector<int> victories; // the team of each Victory
    int round_starts = 0;
    void on_victory(const Victory& event) { victories.push_back(static_cast<int>(event.team.value)); }
    void on_round_start(const gameEvents::RoundStartEvent&) { ++round_starts; }
};

constexpr std::uint64_t FRAME_LIMIT = 60 * 150;

class ArenaRunTest : public HazardScene {
protected:
    void SetUp() override
    {
        HazardScene::SetUp();
        outcome = {};
        log.clear();
        DemoLog::set_sink([this](const std::string& line) { log.push_back(line); });
        listener.register_handler(&Outcome::on_victory, &outcome);
        listener.register_handler(&Outcome::on_round_start, &outcome);
    }
    void TearDown() override
    {
        listener.disconnect_all();
        input::script::clear();
        DemoLog::set_sink({});
        HazardScene::TearDown();
    }

    // The arena from its first frame, its controllers driven by the script.
    void start(const std::string& level, const std::string& script_path)
    {
        input::script::load(script_path);
        space().load_level_uninitialized(resource::manager::get<space::Level>(level));
        space().initialize(*game);
    }
    // Plays the arena to its first victory.
    void play(const std::string& level)
    {
        start(level, script_of(level));
        while (outcome.victories.empty() && game->frame() < FRAME_LIMIT)
            run_frame();
    }
    static std::string script_of(const std::string& level)
    {
        std::string file = level;
        for (char& c : file)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return BRACKWATER_TEST_FIXTURES "/hazards/" + file + ".input";
    }

    std::vector<std::string> log;
    Outcome outcome;
    event::EventHandler listener;
};

// Lines of the log that start with the text.
std::size_t lines_starting(const std::vector<std::string>& log, const std::string& text)
{
    return static_cast<std::size_t>(
        std::count_if(log.begin(), log.end(), [&](const std::string& line) { return line.starts_with(text); }));
}

TEST_F(ArenaRunTest, EachArenaPlaysItsScriptedRoundToItsWinnerWhileItsHazardsAct)
{
    struct Case {
        const char* level;
        Team winner;
        const char* result;                 // the demo log's line of the winner
        std::vector<const char*> hazards;   // lines the hazards wrote during the round
    };
    const Case cases[] = {
        {"Harbour", Team::blue, "winner: blue (red building level 0, blue building level 1)",
         {"pirate ship arrives", "squirrel drops a bomb: SquirrelWest", "squirrel drops a bomb: SquirrelEast",
          "gust of wind"}},
        {"Skyfall", Team::red, "winner: red (red building level 1, blue building level 0)",
         {"bomb rain: a bomb falls under a parachute"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        TearDown();
        SetUp();
        play(c.level);
        ASSERT_FALSE(outcome.victories.empty()) << "the round never ended";
        EXPECT_EQ(outcome.victories.front(), static_cast<int>(c.winner));
        EXPECT_EQ(lines_starting(log, c.result), 1u);
        EXPECT_EQ(lines_starting(log, "round started"), 1u);
        for (const char* hazard : c.hazards)
            EXPECT_GT(lines_starting(log, hazard), 0u) << hazard;
    }
}

// Records the arenas' scripts: it plays each arena from its first frame, steering the players
// with an autopilot, and writes every input it gives down as a script command. The game is
// deterministic, so the script replays the same round. The pilots start a second after the
// round does and finish long before it ends, so a countdown some frames longer or shorter
// moves nothing. Disabled: after changing an arena or how players move, record again with
//     brackwater_hazards_tests --gtest_also_run_disabled_tests --gtest_filter='*RecordTheArenaScripts*'
class ArenaRecorder : public ArenaRunTest {
protected:
    // One player's errands: steps that each return true when done.
    struct Pilot {
        unsigned port;
        std::string name;
        std::vector<std::function<bool(Pilot&)>> steps;
        std::size_t step = 0;
        int counter = 0; // frames into the current step
    };

    void record(const std::string& command) { lines.push_back(std::to_string(game->frame()) + " " + command); }

    // The stick for a world direction (the arena camera looks along +z, so the stick's x runs
    // along -x), turned in steps of 5 degrees and changed at most every third frame.
    void steer(unsigned port, glm::vec2 direction)
    {
        glm::vec2 tilt(0.0f);
        if (glm::length(direction) > 0.0f) {
            const float step = 0.08726646f;
            const float angle = std::round(std::atan2(direction.y, -direction.x) / step) * step;
            tilt = {std::round(std::cos(angle) * 1000.0f) / 1000.0f, std::round(std::sin(angle) * 1000.0f) / 1000.0f};
            if (game->frame() < changed[port] + 3)
                return;
        }
        if (sticks.count(port) && sticks[port] == tilt)
            return;
        sticks[port] = tilt;
        changed[port] = game->frame();
        input::testing::set_left_stick(port, tilt);
        char command[96];
        std::snprintf(command, sizeof command, "stick %u left %g %g", port, tilt.x, tilt.y);
        record(command);
    }

    glm::vec2 ground_position(const Pilot& p) const
    {
        const glm::vec3 at = object(p.name).transform().position;
        return {at.x, at.z};
    }
    bool holding(const Pilot& p) const
    {
        return static_cast<bool>(
            object(p.name).find_child_by_name("picksensor")->get<Player_Pick_Throw>()->carried_object());
    }

    // Walks to a point, and again after coming to a stop there (a run overshoots).
    std::function<bool(Pilot&)> walk(glm::vec2 target, float near)
    {
        return [=, this](Pilot& p) {
            const glm::vec2 way = target - ground_position(p);
            const bool there = glm::length(way) < near;
            steer(p.port, there ? glm::vec2(0.0f) : way);
            const bool still = glm::length(component<phy::RigidBody>(p.name).velocity()) < 0.3f;
            return there && still;
        };
    }
    // Leans toward a point for some frames (into what stands there), then waits to stand still.
    std::function<bool(Pilot&)> push(glm::vec2 target, int frames)
    {
        return [=, this](Pilot& p) {
            if (p.counter++ < frames) {
                steer(p.port, target - ground_position(p));
                return false;
            }
            steer(p.port, glm::vec2(0.0f));
            return glm::length(component<phy::RigidBody>(p.name).velocity()) < 0.3f;
        };
    }
    // Presses A every tenth frame until the player holds something, or no longer does.
    std::function<bool(Pilot&)> press_until_holding(bool wanted)
    {
        return [=, this](Pilot& p) {
            if (holding(p) == wanted)
                return true;
            if (p.counter++ % 10 == 0) {
                input::testing::tap_button(p.port, Button::A);
                record("button_tap " + std::to_string(p.port) + " A");
            }
            return false;
        };
    }
    std::function<bool(Pilot&)> idle(int frames)
    {
        return [=](Pilot& p) { return ++p.counter >= frames; };
    }
    // Takes a raw material from the generator at `generator` to the building at `building`.
    std::vector<std::function<bool(Pilot&)>> deliver(glm::vec2 generator, glm::vec2 building)
    {
        return {walk(generator - glm::vec2(0.0f, 2.5f), 0.4f), push(generator, 20), press_until_holding(true),
                walk(building - glm::vec2(0.0f, 4.0f), 0.6f), push(building, 40), press_until_holding(false), idle(30)};
    }

    // Idles for some frames, then runs the errand.
    std::vector<std::function<bool(Pilot&)>> later(int frames, std::vector<std::function<bool(Pilot&)>> errand)
    {
        errand.insert(errand.begin(), idle(frames));
        return errand;
    }

    void record_arena(const std::string& level, const char* header, std::vector<Pilot> pilots)
    {
        const std::string script = script_of(level);
        {
            std::ofstream out(script);
            out << header << "start connect 0\nstart connect 1\nstart connect 2\nstart connect 3\n";
        }
        start(level, script);
        ASSERT_LE(frames_until([&] { return outcome.round_starts > 0; }, 2000), 2000u);
        run_frames(60);
        while (outcome.victories.empty()) {
            for (Pilot& pilot : pilots)
                if (pilot.step < pilot.steps.size() && pilot.steps[pilot.step](pilot)) {
                    ++pilot.step;
                    pilot.counter = 0;
                }
            run_frame();
            ASSERT_LT(game->frame(), FRAME_LIMIT);
        }
        for (const Pilot& pilot : pilots)
            EXPECT_EQ(pilot.step, pilot.steps.size()) << pilot.name << " did not finish its errands";
        // The program ends two seconds into the result level.
        const resource::Interface<space::Level> arena = space().current_level();
        ASSERT_LE(frames_until([&] { return space().current_level() != arena; }, 600), 600u);
        run_frames(120);
        record("quit");
        std::ofstream out(script, std::ios::app);
        for (const std::string& line : lines)
            out << line << "\n";
        std::printf("recorded %zu commands into %s\n", lines.size(), script.c_str());
    }

    std::vector<std::string> lines;
    std::map<unsigned, glm::vec2> sticks;
    std::map<unsigned, std::uint64_t> changed;
};

// The generators and buildings the pilots use, as in the arenas (x, z).
const glm::vec2 WOOD_GENERATOR(-8.0f, 4.0f);
const glm::vec2 STONE_GENERATOR(8.0f, 4.0f);
const glm::vec2 RED_BUILDING(-14.0f, 10.0f);
const glm::vec2 BLUE_BUILDING(14.0f, 10.0f);

TEST_F(ArenaRecorder, DISABLED_RecordTheArenaScripts)
{
    record_arena("Harbour", R"(# A round of the arena "Harbour" from its first frame, recorded by the arena recorder of
# brackwater/tests/hazards/arena_run_test.cpp (frame numbers at 60 frames a second):
# - Player3 and Player4 (blue) bring stone and wood to the blue building, which rises a level;
#   then Player2 (red) brings wood to the red building; the pirate ship, the squirrels and the
#   wind come by meanwhile;
# - the clock runs out and blue wins; two seconds into the result level the script quits.
)",
                 {Pilot{2, "Player3", deliver(STONE_GENERATOR, BLUE_BUILDING)},
                  Pilot{3, "Player4", deliver(WOOD_GENERATOR, BLUE_BUILDING)},
                  Pilot{1, "Player2", later(480, deliver(WOOD_GENERATOR, RED_BUILDING))}});
    TearDown();
    SetUp();
    lines.clear();
    sticks.clear();
    changed.clear();
    record_arena("Skyfall", R"(# A round of the arena "Skyfall" from its first frame, recorded by the arena recorder of
# brackwater/tests/hazards/arena_run_test.cpp (frame numbers at 60 frames a second):
# - Player1 and Player2 (red) bring wood and stone to the red building, which rises a level;
#   Player3 (blue) brings stone to the blue building; bombs rain under parachutes meanwhile;
# - the clock runs out and red wins; two seconds into the result level the script quits.
)",
                 {Pilot{0, "Player1", deliver(WOOD_GENERATOR, RED_BUILDING)},
                  Pilot{1, "Player2", later(60, deliver(STONE_GENERATOR, RED_BUILDING))},
                  Pilot{2, "Player3", later(600, deliver(STONE_GENERATOR, BLUE_BUILDING))}});
}

} // namespace
} // namespace test
