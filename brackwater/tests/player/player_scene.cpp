/*
 * Builds the player test scene and reads players out of it. SetUp resets input, loads the resource
 * manifest, forgets missing-object reports, empties the team selection tables, fixes the frame
 * time and creates a fresh Game. TearDown destroys that game and then clears the resources and
 * input. load parses a fixture level and adds each entry of its "objects" array to the main space
 * before initializing it. add_object does the same for one object given as text. player finds an
 * object by name and gathers its player components, and its sensor child's Player_Pick_Throw, into
 * a PlayerParts that the tests read directly.
 */
#include "player_scene.h"

#include "player/missing_object_report.h"
#include "player/team_selection.h"

#include <corvane/application/time.h>
#include <corvane/input/frame.h>
#include <corvane/resource/manager.h>
#include <corvane/space/space.h>

#include <json/json.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

namespace {

// Throws a runtime_error that names the source and carries the parser's messages, so a broken
// fixture or inline object points at where its text came from.
Json::Value parse_json(const std::string& text, const std::string& source)
{
    Json::Value value;
    std::string errors;
    std::istringstream in(text);
    if (!Json::parseFromStream(Json::CharReaderBuilder(), in, &value, &errors))
        throw std::runtime_error(source + ": " + errors);
    return value;
}

} // namespace

// Dereferences the machine and its current state without a check, so it needs a player whose
// movement machine has entered a state.
const rtti::Type& PlayerParts::outer_state() const
{
    return machine->get_current_state()->type();
}

// Reads the current state of the free-movement state's own inner machine, one level below
// outer_state.
const rtti::Type& PlayerParts::inner_state() const
{
    return free_movement->inner_machine().get_current_state()->type();
}

void PlayerScene::SetUp()
{
    input::detail::reset();
    resource::manager::load_manifest(MARROWICK_DATA_DIR);
    forget_missing_object_reports();
    team_player_counts = {};
    team_controller_slots = {};
    // A fixed frame time lets the tests count frames as fixed spans of time.
    Time::dt = DT;
    game = std::make_unique<space::Game>();
}

void PlayerScene::TearDown()
{
    // The game goes first, so its objects are destroyed while the resources they were built from
    // are still loaded.
    game.reset();
    resource::manager::clear();
    input::detail::reset();
}

void PlayerScene::load(std::string_view fixture)
{
    const std::string path = std::string(BRACKWATER_TEST_FIXTURES "/player/") + std::string(fixture);
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << file.rdbuf();
    const Json::Value level = parse_json(text.str(), path);
    space::Space& space = game->main_space();
    for (const Json::Value& description : level["objects"])
        space.add_object_from_json(description, path);
    // Initialization runs once, after every object of the level has been added.
    space.initialize(*game);
}

core::GameObject& PlayerScene::add_object(const std::string& json_text)
{
    space::Space& space = game->main_space();
    core::GameObject& added = space.add_object_from_json(parse_json(json_text, "test object"), "test object");
    // Each added object triggers another initialize of the whole space.
    space.initialize(*game);
    return added;
}

void PlayerScene::run_frame()
{
    game->run_frame();
}

void PlayerScene::run_frames(std::uint64_t count)
{
    for (std::uint64_t i = 0; i < count; ++i)
        run_frame();
}

core::GameObject& PlayerScene::object(std::string_view name) const
{
    const core::ObjectPtr found = game->main_space().find_object(name);
    if (!found)
        throw std::runtime_error("no object \"" + std::string(name) + "\"");
    return *found;
}

PlayerParts PlayerScene::player(std::string_view name) const
{
    PlayerParts parts;
    parts.object = &object(name);
    parts.input = parts.object->get<PlayerInput>();
    parts.properties = parts.object->get<PlayerProperties>();
    parts.machine = parts.object->get<PlayerMovementSM>();
    parts.free_movement = parts.machine->get_state<FreeMovementState>();
    parts.stamina = parts.object->get<PlayerStamina>();
    parts.health = parts.object->get<HealthSystem>();
    parts.body = parts.object->get<phy::RigidBody>();
    // A player without the sensor child keeps the sensor value PlayerParts starts with.
    if (core::GameObject* sensor = parts.object->find_child_by_name(Player_Pick_Throw::SENSOR_NAME))
        parts.sensor = sensor->get<Player_Pick_Throw>();
    return parts;
}

} // namespace test
