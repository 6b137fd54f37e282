/*
 * Supports the flow tests. prepare_globals registers each JSON file in the flow fixtures folder as
 * a level under its file name, and also resets the seed, the clock and the last played level.
 * SetUp routes Victory, round-start, resume and level-change events into the shared EventRecord
 * through one handler. Tests call load or start_like_the_program, run frames through the Scene
 * base, and read the results with level_key, object and the recorded events. TearDown undoes the
 * script, the settings, the handlers and the log sink, so no test inherits another's state.
 */
#include "flow_scene.h"

#include "flow/demo_log.h"
#include "flow/round_start_event.h"
#include "materials/victory.h"
#include "player/team_selection.h"

#include <corvane/application/config.h>
#include <corvane/application/time.h>
#include <corvane/input/script.h>
#include <corvane/menus/menu_events.h>
#include <corvane/random/random.h>
#include <corvane/resource/manager.h>
#include <corvane/space/level.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace test {

void EventRecord::on_victory(const Victory& event)
{
    // The team is stored as a plain int, so tests compare against numbers rather than the team
    // type.
    victories.push_back(static_cast<int>(event.team.value));
}

void EventRecord::on_round_start(const gameEvents::RoundStartEvent&)
{
    ++round_starts;
}

void EventRecord::on_resume(const menus::ResumeClicked&)
{
    ++resumes;
}

void EventRecord::on_level_change(const menus::LevelChangeClicked& event)
{
    // Keys are appended in the order the clicks arrive, so a test can compare the whole sequence.
    level_changes.push_back(event.level().key());
}

std::uint64_t frames_of(float seconds)
{
    // Rounds to the nearest frame at 60 frames per second, whatever Time::dt holds; for example,
    // 2.1 s minus one frame gives 125.0 and so 125 frames.
    return static_cast<std::uint64_t>(std::lround(seconds * 60.0f));
}

void FlowScene::prepare_globals()
{
    // A fixture file such as "clock.json" becomes the level "clock".
    for (const auto& entry : std::filesystem::directory_iterator(BRACKWATER_TEST_FIXTURES "/flow"))
        if (entry.path().extension() == ".json")
            resource::manager::add(space::Level::TYPE,
                                   std::make_unique<space::Level>(entry.path().stem().string(), entry.path()));
    // Clearing the last played level gives the replay screen nothing to offer until a test sets
    // one.
    last_played_level = nullptr;
    // A fixed seed makes random outcomes repeat from run to run.
    random::seed(5489);
    Time::total = 0.0;
    // The demo log's lines would only clutter the test output.
    DemoLog::set_sink([](const std::string&) {});
}

void FlowScene::SetUp()
{
    Scene::SetUp();
    listener.register_handler(&EventRecord::on_victory, &events);
    listener.register_handler(&EventRecord::on_round_start, &events);
    listener.register_handler(&EventRecord::on_resume, &events);
    listener.register_handler(&EventRecord::on_level_change, &events);
}

void FlowScene::TearDown()
{
    // What start_like_the_program set goes with the test.
    input::script::clear();
    // Resetting to default settings keeps the next test from inheriting this test's dt, seed or
    // first level.
    application::config() = {};
    Scene::TearDown();
    // Handlers point into this fixture's events, so they are dropped along with it.
    listener.disconnect_all();
    DemoLog::set_sink({});
    last_played_level = nullptr;
}

void FlowScene::load(const std::string& level)
{
    const auto found = resource::manager::get<space::Level>(level);
    // An unregistered key fails loudly with its name, not with a null level.
    if (!found)
        throw std::runtime_error("no level " + level);
    // The level is loaded uninitialised and then initialised against the game, so its objects are
    // ready before the first frame runs.
    main().load_level_uninitialized(found);
    main().initialize(*game);
}

void FlowScene::start_like_the_program(const std::string& input_script)
{
    // The settings come first because dt, the seed and the first level are all read from them.
    application::config() = application::load_config(MARROWICK_DATA_DIR);
    Time::dt = application::config().dt;
    random::seed(application::config().seed);
    // The script is loaded before the level, so the level's first frame already sees scripted
    // input.
    input::script::load(std::string(MARROWICK_DATA_DIR) + "/" + input_script);
    load(application::config().first_level);
}

void FlowScene::run_seconds(float seconds)
{
    run_frames(frames_of(seconds));
}

std::string FlowScene::level_key() const
{
    return main().current_level().key();
}

core::GameObject& FlowScene::object(std::string_view name) const
{
    // Spaces are searched in the game's order and the first match wins, so a duplicate name in a
    // later space is never returned.
    for (const auto& space : game->spaces())
        if (const core::ObjectPtr found = space->find_object(name))
            return *found;
    throw std::runtime_error("no object " + std::string(name));
}

} // namespace test
