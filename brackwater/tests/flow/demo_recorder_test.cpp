// Records the bundled demo's input script, data/demo.input: it plays the road once, pressing
// through the menus itself and steering the players in the arena with an autopilot, and writes
// every input it gives down as a script command. The game is deterministic, so the script
// replays the same road. Disabled: after changing the levels or how players move, record again
// from the sanitizer build of scripts/test
//     build/sanitize/bin/brackwater_flow_tests --gtest_also_run_disabled_tests --gtest_filter='*RecordTheDemo*'
// run the road test (ctest --test-dir build/sanitize -R '^RoadTest'), and rewrite the demo's
// expected log with scripts/demo-log.
#include "flow_scene.h"

#include "flow/logo_level.h"
#include "materials/building_material.h"
#include "player/player_pick_throw.h"

#include <corvane/application/config.h>
#include <corvane/application/time.h>
#include <corvane/input/script.h>
#include <corvane/input/testing.h>
#include <corvane/physics/rigid_body.h>
#include <corvane/random/random.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>

namespace test {
namespace {

const char* const HEADER = R"(# The bundled demo: one round of Marrowick played by four scripted controllers, recorded by
# brackwater/tests/flow/demo_recorder_test.cpp. Frame numbers count from the game's first
# frame at 60 frames a second (corvane/include/corvane/input/script.h has the commands).
#
# - the intro runs through its logos, then Enter continues to team selection;
# - pad 0 looks at the next level with its right trigger and pad 1 goes back with its left;
# - pads 0 and 1 join red, pad 2 moves to blue, joins, leaves and joins again, pad 3 joins blue;
# - in the arena "Meadow", after the presentation and the countdown, Player1 takes wood from
#   the generator and throws it into the red building, then fetches stone for it, and the red
#   building rises a level; Player3 brings stone to the blue building, and Player2 refines wood
#   at the workbench and brings it to the red crafting table, which makes a bumper;
# - the clock runs out and red, the higher building, wins; on the result screen Enter plays
#   Meadow again; then the demo quits.
start connect 0
start connect 1
start connect 2
start connect 3
)";

// One player's errands: steps that each return true when done.
struct Pilot {
    Pilot(unsigned port_, std::string name_) : port(port_), name(std::move(name_)) {}

    unsigned port;
    std::string name;
    std::vector<std::function<bool(Pilot&)>> steps;
    std::size_t step = 0;
    int counter = 0; // frames into the current step
};

class DemoRecorder : public FlowScene {
protected:
    std::uint64_t now() const { return game->frame(); }
    void record(const std::string& command) { lines.push_back(std::to_string(now()) + " " + command); }

    void tap(unsigned port, Button button, const char* name)
    {
        input::testing::tap_button(port, button);
        record("button_tap " + std::to_string(port) + " " + name);
    }
    void trigger(unsigned port, bool right, float pull)
    {
        right ? input::testing::set_right_trigger(port, pull) : input::testing::set_left_trigger(port, pull);
        char command[64];
        std::snprintf(command, sizeof command, "trigger %u %s %g", port, right ? "right" : "left", pull);
        record(command);
    }
    // Sticks turn in steps of 5 degrees and change at most every third frame, so the script
    // stays short; letting go is always at once.
    void stick(unsigned port, glm::vec2 tilt)
    {
        if (glm::length(tilt) > 0.0f) {
            const float step = glm::radians(5.0f);
            const float angle = std::round(std::atan2(tilt.y, tilt.x) / step) * step;
            tilt = {std::round(std::cos(angle) * 1000.0f) / 1000.0f, std::round(std::sin(angle) * 1000.0f) / 1000.0f};
            if (now() < stick_changed[port] + 3)
                return;
        }
        if (sticks.count(port) && sticks[port] == tilt)
            return;
        sticks[port] = tilt;
        stick_changed[port] = now();
        input::testing::set_left_stick(port, tilt);
        char command[96];
        std::snprintf(command, sizeof command, "stick %u left %g %g", port, tilt.x, tilt.y);
        record(command);
    }
    void frames(int count) { run_frames(static_cast<std::uint64_t>(count)); }
    template <class Condition>
    void until(Condition condition)
    {
        ASSERT_LE(frames_until(condition, 5000), 5000u) << "stuck at frame " << now();
    }

    glm::vec2 position(const Pilot& p) const
    {
        const glm::vec3 at = object(p.name).transform().position;
        return {at.x, at.z};
    }
    core::ObjectPtr carried(const Pilot& p) const
    {
        return object(p.name).find_child_by_name("picksensor")->get<Player_Pick_Throw>()->carried_object();
    }
    // Stick for a world direction: with the arena's camera, the stick's x runs along -x.
    glm::vec2 stick_for(glm::vec2 direction) const
    {
        const glm::vec2 unit = glm::normalize(direction);
        return {-unit.x, unit.y};
    }

    // Walks toward a point until within `near` of it.
    std::function<bool(Pilot&)> walk(glm::vec2 target, float near)
    {
        return [=, this](Pilot& p) {
            if (glm::distance(target, position(p)) < near) {
                stick(p.port, {0.0f, 0.0f});
                return true;
            }
            stick(p.port, stick_for(target - position(p)));
            return false;
        };
    }
    // Pushes toward a point for a number of frames (into what stands there), then waits to stand.
    std::function<bool(Pilot&)> push_at(glm::vec2 target, int count)
    {
        return [=, this](Pilot& p) {
            if (p.counter < count) {
                stick(p.port, stick_for(target - position(p)));
                ++p.counter;
                return false;
            }
            stick(p.port, {0.0f, 0.0f});
            return glm::length(component<phy::RigidBody>(p.name).velocity()) < 0.3f;
        };
    }
    std::function<bool(Pilot&)> press_a()
    {
        return [this](Pilot& p) {
            tap(p.port, Button::A, "A");
            return true;
        };
    }
    std::function<bool(Pilot&)> holding(bool wanted)
    {
        return [=, this](Pilot& p) { return static_cast<bool>(carried(p)) == wanted; };
    }
    std::function<bool(Pilot&)> idle(int count)
    {
        return [=](Pilot& p) { return ++p.counter >= count; };
    }
    // Presses A every other frame until the refined wood is in the player's hands.
    std::function<bool(Pilot&)> work_until_refined()
    {
        return [this](Pilot& p) {
            const core::ObjectPtr held = carried(p);
            if (held && held->get<BuildingMaterial>()->mMaterialType == MaterialType::refined_wood)
                return true;
            if (p.counter++ % 2 == 0)
                tap(p.port, Button::A, "A");
            return false;
        };
    }

    std::vector<std::string> lines;
    std::map<unsigned, glm::vec2> sticks;
    std::map<unsigned, std::uint64_t> stick_changed;
};

TEST_F(DemoRecorder, DISABLED_RecordTheDemoScript)
{
    // The program's own start, as the road test makes it.
    application::config() = application::load_config(MARROWICK_DATA_DIR);
    Time::dt = application::config().dt;
    random::seed(application::config().seed);
    const std::string script = std::string(MARROWICK_DATA_DIR) + "/demo.input";
    {
        std::ofstream out(script);
        out << HEADER;
    }
    input::script::load(script);
    load(application::config().first_level);

    until([&] { return component<LogoLevel>("Overlay").step == LogoLevel::waiting_for_player; });
    frames(45);
    input::testing::tap_key(Key::RETURN);
    record("key_tap RETURN");

    until([&] { return level_key() == "TeamSelection"; });
    frames(40);
    trigger(0, true, 1.0f);
    frames(12);
    trigger(0, true, 0.0f);
    frames(20);
    trigger(1, false, 1.0f);
    frames(12);
    trigger(1, false, 0.0f);
    frames(30);
    tap(0, Button::A, "A");
    frames(25);
    tap(1, Button::A, "A");
    frames(25);
    tap(2, Button::DPadRight, "DPadRight");
    frames(15);
    tap(2, Button::A, "A");
    frames(30);
    tap(2, Button::B, "B");
    frames(30);
    tap(2, Button::A, "A");
    frames(25);
    stick(3, {1.0f, 0.0f});
    frames(6);
    stick(3, {0.0f, 0.0f});
    frames(15);
    tap(3, Button::A, "A");

    until([&] { return level_key() == "Meadow" && events.round_starts > 0; });
    Pilot wood_to_house{0, "Player1"};
    // Wood, then stone: the red recipe of the first level. The way to the stone generator passes
    // above the wood generator and below the clay one, and comes up to it from below.
    wood_to_house.steps = {walk({-8.0f, -1.0f}, 0.4f), push_at({-8.0f, 2.0f}, 20), press_a(), holding(true),
                           walk({-14.0f, 4.0f}, 0.6f), push_at({-14.0f, 10.0f}, 40), press_a(), holding(false),
                           idle(30), walk({-4.0f, 5.0f}, 0.8f), walk({4.0f, -3.0f}, 0.8f),
                           walk({8.0f, -3.0f}, 0.6f), walk({8.0f, -1.0f}, 0.4f),
                           push_at({8.0f, 2.0f}, 20), press_a(), holding(true), walk({-4.0f, 5.0f}, 0.8f),
                           walk({-14.0f, 4.0f}, 0.6f), push_at({-14.0f, 10.0f}, 40), press_a(), holding(false),
                           idle(30), walk({-6.0f, -4.0f}, 0.8f)};
    Pilot wood_to_table{1, "Player2"};
    wood_to_table.steps = {idle(90), walk({-8.0f, -1.0f}, 0.4f), push_at({-8.0f, 2.0f}, 20), press_a(), holding(true),
                           walk({-10.0f, -6.5f}, 0.4f), push_at({-10.0f, -12.0f}, 30), press_a(), idle(20),
                           work_until_refined(), idle(70), walk({0.0f, 7.0f}, 0.4f), push_at({0.0f, 12.0f}, 40),
                           press_a(), holding(false), idle(30)};
    Pilot stone_to_house{2, "Player3"};
    stone_to_house.steps = {walk({8.0f, -1.0f}, 0.4f), push_at({8.0f, 2.0f}, 20), press_a(), holding(true),
                            walk({14.0f, 4.0f}, 0.6f), push_at({14.0f, 10.0f}, 40), press_a(), holding(false),
                            idle(30), walk({6.0f, -4.0f}, 0.8f)};
    while (level_key() == "Meadow") {
        for (Pilot* pilot : {&wood_to_house, &wood_to_table, &stone_to_house})
            if (pilot->step < pilot->steps.size() && pilot->steps[pilot->step](*pilot)) {
                ++pilot->step;
                pilot->counter = 0;
            }
        run_frame();
        ASSERT_LT(now(), 20000u);
    }
    for (const Pilot* pilot : {&wood_to_house, &wood_to_table, &stone_to_house})
        EXPECT_EQ(pilot->step, pilot->steps.size()) << pilot->name << " did not finish its errands";

    until([&] { return level_key() == "RedWins"; });
    frames(100);
    input::testing::tap_key(Key::RETURN);
    record("key_tap RETURN");
    until([&] { return level_key() == "Meadow"; });
    frames(120);
    record("quit");

    std::ofstream out(script, std::ios::app);
    for (const std::string& line : lines)
        out << line << "\n";
    std::printf("recorded %zu commands into %s\n", lines.size(), script.c_str());
}

} // namespace
} // namespace test
