/*
 * Runs each test against a fresh game. SetUp resets the engine's input, audio, resource and
 * team-selection globals before building the game, and TearDown destroys the game before clearing
 * them again. Levels and single objects are parsed from JSON into the main space, which is
 * initialised after each addition. Name and archetype lookups throw when nothing matches.
 */
#include "scene.h"

#include "json_text.h"

#include "player/missing_object_report.h"
#include "player/team_selection.h"

#include <corvane/application/time.h>
#include <corvane/audio/system.h>
#include <corvane/core/archetype.h>
#include <corvane/debug/message_box.h>
#include <corvane/input/frame.h>
#include <corvane/resource/manager.h>

#include <fstream>
#include <sstream>

namespace test {

void Scene::SetUp()
{
    input::detail::reset();
    audio::detail::clear();
    resource::manager::load_manifest(MARROWICK_DATA_DIR);
    forget_missing_object_reports();
    team_player_counts = {};
    team_controller_slots = {};
    // The common resets come before prepare_globals, so a subclass's settings are not wiped, and
    // the game is built last, after them.
    Time::dt = DT;
    prepare_globals();
    game = std::make_unique<space::Game>();
}

void Scene::TearDown()
{
    // The game is destroyed before the globals it used are cleared.
    game.reset();
    audio::detail::clear();
    resource::manager::clear();
    // Drops any sink set by capture_message_boxes, whose lambda holds this.
    debug::set_message_box_sink({});
    input::detail::reset();
}

void Scene::capture_message_boxes()
{
    // The style is dropped: each box becomes one "title: text" string.
    debug::set_message_box_sink([this](const std::string& title, const std::string& text, unsigned) {
        message_boxes.push_back(title + ": " + text);
    });
}

void Scene::load(std::string_view fixture)
{
    const std::string path = BRACKWATER_TEST_FIXTURES "/" + mFixtureFolder + "/" + std::string(fixture);
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << file.rdbuf();
    const Json::Value level = parse_json(text.str(), path);
    for (const Json::Value& description : level["objects"])
        space().add_object_from_json(description, path);
    // Initialise runs once, after every object of the level has been added.
    space().initialize(*game);
}

core::GameObject& Scene::add_object(const std::string& json_text)
{
    core::GameObject& added = space().add_object_from_json(parse_json(json_text, "test object"), "test object");
    space().initialize(*game);
    return added;
}

core::ObjectPtr Scene::spawn(std::string_view archetype, const glm::vec3& position)
{
    const auto found = resource::manager::get<core::Archetype>(std::string(archetype));
    if (!found)
        throw std::runtime_error("no archetype \"" + std::string(archetype) + "\"");
    return space().add_object_from_archetype(found, position);
}

void Scene::run_frames(std::uint64_t count)
{
    for (std::uint64_t i = 0; i < count; ++i)
        run_frame();
}

core::GameObject& Scene::object(std::string_view name) const
{
    const core::ObjectPtr found = space().find_object(name);
    if (!found)
        throw std::runtime_error("no object \"" + std::string(name) + "\"");
    return *found;
}

} // namespace test
