// Records the bundled tutorial's input script, data/tutorial.input: it goes from the intro
// through team selection into the tutorial and steers the four players through it with an
// autopilot that reads the game, writing every input down as a script command. The game is
// deterministic, so the script replays the same tutorial. Disabled: after changing the
// tutorial level or how players move, record again from the sanitizer build of scripts/test
//     build/sanitize/bin/brackwater_flow_tests --gtest_also_run_disabled_tests --gtest_filter='*RecordTheTutorial*'
// and run the tutorial road test (ctest --test-dir build/sanitize -R TutorialRoadTest).
#include "flow_scene.h"
#include "tutorial_journal.h"

#include "flow/logo_level.h"
#include "flow/tutorial_arrow.h"
#include "flow/tutorial_building.h"
#include "flow/tutorial_signs.h"
#include "materials/building_material.h"
#include "materials/rock_cutter_mini_game_state.h"
#include "materials/rock_cutter_sm.h"
#include "materials/furnace_ready_state.h"
#include "materials/furnace_sm.h"
#include "player/player_pick_throw.h"

#include <corvane/input/testing.h>
#include <corvane/physics/rigid_body.h>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>

namespace test {
namespace {

const char* const HEADER = R"(# The bundled tutorial: both teams play the tutorial level through, recorded by
# brackwater/tests/flow/tutorial_recorder_test.cpp. Frame numbers count from the game's first
# frame at 60 frames a second (corvane/include/corvane/input/script.h has the commands).
#
# - the intro runs through its logos, then Enter continues to team selection;
# - pad 0 pulls its left trigger once to go back to "Tutorial"; pads 0 and 1 join red, pads 2
#   and 3 move to blue and join;
# - in the tutorial, after the presentation, each team does the same on its own side, one
#   thing after the other as its board and arrow ask: the first player takes wood to the
#   crafting table, which makes a bomb, and throws the bomb at the house (level 0 to 1); the
#   second refines clay in the furnace and delivers it, the first delivers wood (level 2); the
#   first refines stone at the rock cutter, the second wood at the workbench, and both deliver
#   (finished);
# - the boards play their ending texts, the tutorial fades to team selection; then the demo
#   quits.
start connect 0
start connect 1
start connect 2
start connect 3
)";

// A pad whose input reaches the game at the next frame and the script at the same frame.
class ScriptedPad {
public:
    ScriptedPad(unsigned port_, const space::Game& game_, std::vector<std::string>& script_)
        : port(port_), game(&game_), script(&script_)
    {
    }

    void tap(Button button, const char* name)
    {
        input::testing::tap_button(port, button);
        write("button_tap " + std::to_string(port) + " " + name);
        last_tap = game->frame();
    }
    void pull_left_trigger(float value)
    {
        input::testing::set_left_trigger(port, value);
        char command[48];
        std::snprintf(command, sizeof command, "trigger %u left %g", port, value);
        write(command);
    }
    // Tilts the stick toward a direction on the ground (world x and z), in steps of ten
    // degrees and at most every fourth frame, so the script stays short; a zero direction
    // lets go at once. With the arena's camera the stick's x runs along world -x.
    void steer(glm::vec2 ground)
    {
        glm::vec2 tilt(0.0f);
        if (glm::length(ground) > 0.0f) {
            const float step = glm::radians(10.0f);
            const float angle = std::round(std::atan2(ground.y, -ground.x) / step) * step;
            tilt = {std::round(std::cos(angle) * 1000.0f) / 1000.0f, std::round(std::sin(angle) * 1000.0f) / 1000.0f};
            if (game->frame() < tilted_at + 4)
                return;
        }
        if (tilt == current)
            return;
        current = tilt;
        tilted_at = game->frame();
        input::testing::set_left_stick(port, tilt);
        char command[80];
        std::snprintf(command, sizeof command, "stick %u left %g %g", port, tilt.x, tilt.y);
        write(command);
    }
    std::uint64_t frames_since_tap() const { return game->frame() - last_tap; }

private:
    void write(const std::string& command) { script->push_back(std::to_string(game->frame()) + " " + command); }

    unsigned port;
    const space::Game* game;
    std::vector<std::string>* script;
    glm::vec2 current{0.0f};
    std::uint64_t tilted_at = 0;
    std::uint64_t last_tap = 0;
};

// One thing a player does.
struct Errand {
    enum class Kind {
        walk,  // to the spot, within 0.35
        lean,  // the way `spot` points for some frames, then stand still
        press, // the action button once
        idle,  // some frames
        wait,  // until the condition holds
        cut,   // the rock cutter's rings, pressed when they match, until refined stone is in hand
        mash,  // action every other frame until refined wood is in hand
    };
    Kind kind = Kind::idle;
    glm::vec2 spot{0.0f}; // on the ground (x, z); from the object `near` when one is named
    std::string near;     // the object the spot goes with (the nearest of the name), or the rock cutter
    int frames = 0;
    std::function<bool()> condition;
};

Errand errand(Errand::Kind kind)
{
    Errand made;
    made.kind = kind;
    return made;
}
Errand walk(glm::vec2 spot)
{
    Errand made = errand(Errand::Kind::walk);
    made.spot = spot;
    return made;
}
Errand lean(glm::vec2 way, int frames)
{
    Errand made = errand(Errand::Kind::lean);
    made.spot = way;
    made.frames = frames;
    return made;
}
Errand idle(int frames)
{
    Errand made = errand(Errand::Kind::idle);
    made.frames = frames;
    return made;
}
Errand wait(std::function<bool()> condition)
{
    Errand made = errand(Errand::Kind::wait);
    made.condition = std::move(condition);
    return made;
}
// A walk or lean relative to the nearest object of a name, or a cut at a rock cutter.
Errand near(Errand made, std::string name)
{
    made.near = std::move(name);
    return made;
}

// A player and its errands, done in order.
struct Runner {
    std::string player;
    ScriptedPad pad;
    std::vector<Errand> errands;
    std::size_t at = 0;
    int frames_in = 0;    // frames spent on the current errand
    bool arrived = false; // a walk has reached its spot

    bool done() const { return at == errands.size(); }
};

class TutorialRecorder : public FlowScene {
protected:
    std::uint64_t now() const { return game->frame(); }
    void record(const std::string& command) { lines.push_back(std::to_string(now()) + " " + command); }
    template <class Condition>
    void wait_until(Condition condition)
    {
        ASSERT_LE(frames_until(condition, 9000), 9000u) << "stuck at frame " << now();
    }

    static glm::vec2 ground_of(const core::GameObject& object)
    {
        const glm::vec3 at = object.transform().position;
        return {at.x, at.z};
    }
    const Player_Pick_Throw& hands(const std::string& player) const
    {
        return *object(player).find_child_by_name(Player_Pick_Throw::SENSOR_NAME)->get<Player_Pick_Throw>();
    }
    bool holds(const std::string& player, MaterialType type) const
    {
        const core::ObjectPtr held = hands(player).carried_object();
        const auto* material = held ? held->get<BuildingMaterial>() : nullptr;
        return material && material->mMaterialType == type;
    }
    bool holds_anything(const std::string& player) const { return static_cast<bool>(hands(player).carried_object()); }
    int house_level(const std::string& team) const { return component<TutorialBuilding>(team + "House").level; }
    Errand holding(const std::string& player, MaterialType type)
    {
        return wait([=, this] { return holds(player, type); });
    }
    Errand empty_handed(const std::string& player)
    {
        return wait([=, this] { return !holds_anything(player); });
    }
    // The players do what the board and the arrow ask: an errand waits for their step.
    Errand board_at(const std::string& team, std::uint32_t step)
    {
        return wait([=, this] { return component<TutorialSigns>(team + "SignBoard").index >= step; });
    }
    Errand arrow_at(const std::string& team, std::uint32_t step)
    {
        return wait([=, this] { return component<TutorialArrow>(team + "Arrow").index >= step; });
    }
    bool furnace_ready(const std::string& furnace) const
    {
        const auto* machine = object(furnace).get<FurnaceSM>();
        return dynamic_cast<const FurnaceReadyState*>(machine->get_current_state()) != nullptr;
    }

    // One frame of the runner's current errand; true when it is done.
    bool run(Runner& runner, const Errand& errand);
    // What each player of a team does: red's side, or blue's, its mirror image across x = 0.
    std::vector<Errand> first_player(const std::string& team);
    std::vector<Errand> second_player(const std::string& team);

    std::vector<std::string> lines;
    TutorialJournal journal;
};

bool TutorialRecorder::run(Runner& r, const Errand& e)
{
    const glm::vec2 at = ground_of(object(r.player));
    glm::vec2 spot = e.spot;
    if (!e.near.empty() && e.kind != Errand::Kind::cut) {
        core::ObjectPtr nearest;
        for (const core::ObjectPtr& candidate : main().find_all(std::string_view(e.near)))
            if (!nearest || glm::distance(ground_of(*candidate), at) < glm::distance(ground_of(*nearest), at))
                nearest = candidate;
        if (!nearest)
            return false;
        spot += ground_of(*nearest);
    }
    switch (e.kind) {
    case Errand::Kind::walk: {
        // A player let go of coasts a quarter of a second before braking: it lets go early
        // enough to stop at the spot, still facing its way, and walks again if it fell short.
        const float speed = glm::length(component<phy::RigidBody>(r.player).velocity());
        const float distance = glm::distance(spot, at);
        r.arrived = r.arrived || distance < 0.35f + 0.34f * speed;
        if (!r.arrived) {
            r.pad.steer(spot - at);
            return false;
        }
        r.pad.steer({0.0f, 0.0f});
        if (speed >= 0.3f)
            return false;
        r.arrived = distance < 1.0f;
        return r.arrived;
    }
    case Errand::Kind::lean:
        // Straight along the way, so the push does not slide off a corner.
        if (r.frames_in < e.frames) {
            r.pad.steer(e.spot);
            return false;
        }
        r.pad.steer({0.0f, 0.0f});
        return glm::length(component<phy::RigidBody>(r.player).velocity()) < 0.3f;
    case Errand::Kind::press:
        r.pad.tap(Button::A, "A");
        return true;
    case Errand::Kind::idle:
        return r.frames_in >= e.frames;
    case Errand::Kind::wait:
        return e.condition();
    case Errand::Kind::cut: {
        if (holds(r.player, MaterialType::refined_stone))
            return true;
        const auto* cutter = object(e.near).get<RockCutterSM>();
        const bool playing = dynamic_cast<const RockCutterMiniGameState*>(cutter->get_current_state()) != nullptr;
        if (!playing || !cutter->torus || !cutter->indicator || r.pad.frames_since_tap() < 3)
            return false;
        const float ring = cutter->torus->world_transform().scale.x;
        const float target = cutter->indicator->world_transform().scale.x;
        if (std::abs(ring - target) < 0.15f)
            r.pad.tap(Button::A, "A");
        return false;
    }
    case Errand::Kind::mash:
        if (holds(r.player, MaterialType::refined_wood))
            return true;
        if (r.frames_in % 2 == 0)
            r.pad.tap(Button::A, "A");
        return false;
    }
    return false;
}

// Players turn gradually while they move, so each station is visited along one axis: to
// `lineup` units out, a short lean to face the station (a player starting from rest turns
// before it gains speed), to 3 units out, then leaning into it. `out` points from the station
// to its side.
std::vector<Errand> visit(glm::vec2 station, glm::vec2 out, int lean_frames, float lineup = 9.0f)
{
    return {walk(station + lineup * out), lean(-out, 20), walk(station + 3.0f * out), lean(-out, lean_frames)};
}

// Errand lists joined in order.
std::vector<Errand> then(std::initializer_list<std::vector<Errand>> parts)
{
    std::vector<Errand> all;
    for (const std::vector<Errand>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A team's half of the level: red's places, or their mirror images across x = 0 for blue.
struct Half {
    explicit Half(const std::string& team) : side(team == "Red" ? 1.0f : -1.0f) {}
    glm::vec2 at(float x, float z) const { return {side * x, z}; }

    float side;
    glm::vec2 wood = at(-6.0f, 2.0f), stone = at(-20.0f, 2.0f), clay = at(-12.0f, -6.0f);
    glm::vec2 table = at(-4.0f, 10.0f), house = at(-12.0f, 14.0f);
    glm::vec2 furnace = at(-20.0f, -10.0f), bench = at(-4.0f, -12.0f), cutter = at(-24.0f, 8.0f);
    // Ways out of a place, toward its side: east and west mirror, north and south do not.
    glm::vec2 east = at(1.0f, 0.0f), west = at(-1.0f, 0.0f), north{0.0f, 1.0f}, south{0.0f, -1.0f};
};

// Wood into the crafting table, the bomb it makes at the house, then wood for level 1 and
// refined stone for level 2.
std::vector<Errand> TutorialRecorder::first_player(const std::string& team)
{
    const Half h(team);
    const std::string me = team == "Red" ? "Player1" : "Player3";
    const Errand press = errand(Errand::Kind::press);
    return then({
        {board_at(team, 1)},
        visit(h.wood, h.south, 20), {press, holding(me, MaterialType::wood), walk(h.wood + 3.0f * h.south)},
        visit(h.table, h.west, 30), {press, empty_handed(me), walk(h.table + 3.0f * h.west)},
        {idle(40), near(walk(h.at(-6.0f, 0.0f)), "Bomb"), near(walk(h.at(-1.7f, 0.0f)), "Bomb"), press,
         wait([=, this] { return holds_anything(me); }), board_at(team, 4)},
        visit(h.house, h.east, 25, 6.0f), {press, empty_handed(me)},
        {arrow_at(team, 11)},
        visit(h.wood, h.south, 20),
        {press, holding(me, MaterialType::wood), walk(h.wood + 3.0f * h.south), walk(h.at(-8.0f, 0.0f))},
        visit(h.house, h.east, 25, 6.0f), {press, empty_handed(me)},
        {arrow_at(team, 12)},
        visit(h.stone, h.south, 20),
        {press, holding(me, MaterialType::stone), walk(h.stone + 3.0f * h.south), walk(h.at(-17.0f, -1.0f))},
        visit(h.cutter, h.east, 25), {press, near(errand(Errand::Kind::cut), team + "RockCutter")},
        {wait([=, this] { return house_level(team) >= 2; })},
        visit(h.house, h.west, 25), {press, empty_handed(me)},
    });
}

// Clay through the furnace for level 1, then wood through the workbench for level 2.
std::vector<Errand> TutorialRecorder::second_player(const std::string& team)
{
    const Half h(team);
    const std::string me = team == "Red" ? "Player2" : "Player4";
    const Errand press = errand(Errand::Kind::press);
    return then({
        {arrow_at(team, 7)},
        visit(h.clay, h.west, 20), {press, holding(me, MaterialType::clay), walk(h.clay + 3.0f * h.west)},
        visit(h.furnace, h.east, 25), {press, empty_handed(me)},
        {wait([=, this] { return furnace_ready(team + "Furnace"); }), idle(10), press,
         holding(me, MaterialType::refined_clay), walk(h.furnace + 3.0f * h.east)},
        {wait([=, this] { return house_level(team) >= 1; })},
        visit(h.house, h.south, 25), {press, empty_handed(me)},
        {arrow_at(team, 14)},
        visit(h.wood, h.west, 20), {press, holding(me, MaterialType::wood), walk(h.wood + 3.0f * h.west)},
        visit(h.bench, h.north, 25), {press, errand(Errand::Kind::mash)},
        {wait([=, this] { return house_level(team) >= 2; })},
        visit(h.house, h.south, 25), {press, empty_handed(me)},
    });
}

TEST_F(TutorialRecorder, DISABLED_RecordTheTutorialScript)
{
    // The script holds only its header (the pads plugged in) while it is recorded.
    const std::string script = std::string(MARROWICK_DATA_DIR) + "/tutorial.input";
    std::ofstream(script) << HEADER;
    start_like_the_program("tutorial.input");

    wait_until([&] { return component<LogoLevel>("Overlay").step == LogoLevel::waiting_for_player; });
    run_frames(45);
    input::testing::tap_key(Key::RETURN);
    record("key_tap RETURN");

    wait_until([&] { return level_key() == "TeamSelection"; });
    std::vector<ScriptedPad> pads;
    for (unsigned port = 0; port < 4; ++port)
        pads.emplace_back(port, *game, lines);
    run_frames(40);
    // The choice opens on Meadow; the tutorial is the entry before it.
    pads[0].pull_left_trigger(1.0f);
    run_frames(12);
    pads[0].pull_left_trigger(0.0f);
    run_frames(52);
    for (unsigned port = 0; port < 4; ++port) {
        if (port >= 2) {
            pads[port].tap(Button::DPadRight, "DPadRight");
            run_frames(15);
        }
        pads[port].tap(Button::A, "A");
        run_frames(25);
    }

    wait_until([&] { return level_key() == "Tutorial" && events.round_starts > 0; });
    // A margin after the round starts, so a countdown a few frames longer still finds the
    // players free when the script moves them.
    run_frames(30);
    std::vector<Runner> runners;
    runners.push_back({"Player1", pads[0], first_player("Red")});
    runners.push_back({"Player2", pads[1], second_player("Red")});
    runners.push_back({"Player3", pads[2], first_player("Blue")});
    runners.push_back({"Player4", pads[3], second_player("Blue")});
    while (level_key() == "Tutorial") {
        for (Runner& runner : runners)
            if (!runner.done() && run(runner, runner.errands[runner.at])) {
                ++runner.at;
                runner.frames_in = 0;
                runner.arrived = false;
            } else {
                ++runner.frames_in;
            }
        run_frame();
        ASSERT_LT(now(), 30000u) << "the tutorial did not end:" << [&] {
            std::string stuck;
            for (const Runner& runner : runners) {
                const glm::vec2 at = ground_of(object(runner.player));
                stuck += " " + runner.player + " at errand " + std::to_string(runner.at) + " (" +
                         std::to_string(at.x) + ", " + std::to_string(at.y) + ")";
            }
            return stuck;
        }();
    }
    for (const Runner& runner : runners)
        EXPECT_TRUE(runner.done()) << runner.player << " stopped at errand " << runner.at;

    ASSERT_EQ(level_key(), "TeamSelection");
    run_frames(60);
    record("quit");
    std::string text = HEADER;
    for (const std::string& line : lines)
        text += line + '\n';
    std::ofstream(script) << text;
    std::printf("recorded %zu commands into %s\n", lines.size(), script.c_str());
}

} // namespace
} // namespace test
