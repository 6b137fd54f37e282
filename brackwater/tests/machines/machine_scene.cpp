#include "machine_scene.h"

#include "materials/building.h"
#include "player/free_movement_state.h"
#include "player/missing_object_report.h"
#include "player/player_input.h"
#include "player/player_pick_throw.h"
#include "player/player_properties.h"
#include "player/team_selection.h"

#include <corvane/application/time.h>
#include <corvane/debug/message_box.h>
#include <corvane/input/frame.h>
#include <corvane/input/testing.h>
#include <corvane/physics/rigid_body.h>
#include <corvane/resource/manager.h>
#include <corvane/space/space.h>

#include <json/json.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

namespace {

constexpr unsigned PADS = 4;
constexpr float FRAME_SECONDS = 1.0f / 60.0f;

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

void MachineEvents::on_transformed(const MaterialTransformed& event)
{
    transformed.push_back({event.machine, event.material, event.type});
}

void MachineEvents::on_placed(const MaterialPlacedTransformer& event)
{
    placed.push_back({event.machine, event.material, event.type});
}

core::GameObject* PlayerAtHand::carried() const
{
    return sensor->carried_object().get();
}

const rtti::Type& PlayerAtHand::inner_state() const
{
    return free_movement->inner_machine().get_current_state()->type();
}

void MachineScene::SetUp()
{
    input::detail::reset();
    resource::manager::load_manifest(MARROWICK_DATA_DIR);
    forget_missing_object_reports();
    team_player_counts = {};
    team_controller_slots = {};
    Time::dt = FRAME_SECONDS;
    debug::set_message_box_sink([this](const std::string& title, const std::string& text, unsigned) {
        message_boxes.push_back(title + ": " + text);
    });
    listener.register_handler(&MachineEvents::on_transformed, &events);
    listener.register_handler(&MachineEvents::on_placed, &events);
    game = std::make_unique<space::Game>();
    for (unsigned pad = 0; pad < PADS; ++pad)
        input::testing::connect(pad);
    run_frame(); // the pads are plugged in before the players look for one
}

void MachineScene::TearDown()
{
    game.reset();
    debug::set_message_box_sink({});
    resource::manager::clear();
    input::detail::reset();
}

void MachineScene::load(std::string_view fixture)
{
    const std::string path = std::string(BRACKWATER_TEST_FIXTURES "/machines/") + std::string(fixture);
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << file.rdbuf();
    const Json::Value level = parse_json(text.str(), path);
    space::Space& space = game->main_space();
    for (const Json::Value& description : level["objects"])
        space.add_object_from_json(description, path);
    space.initialize(*game);
    run_frames(SETTLE_FRAMES);
}

core::GameObject& MachineScene::add_object(const std::string& json_text)
{
    space::Space& space = game->main_space();
    core::GameObject& added = space.add_object_from_json(parse_json(json_text, "test object"), "test object");
    space.initialize(*game);
    return added;
}

core::GameObject& MachineScene::spawn_material(MaterialType type, const glm::vec3& position)
{
    std::ostringstream text;
    text << R"({"name": "Material", "transform": {"position": [)" << position.x << ", " << position.y << ", "
         << position.z << R"(], "scale": [1, 1, 1], "rotation": [1, 0, 0, 0]}, "components": [)"
         << R"({"type": "BuildingMaterial", "properties": {"MaterialType": )" << type.value << "}},"
         << R"({"type": "PickAble"}, {"type": "TexturedModel"}, {"type": "RigidBody"},)"
         << R"({"type": "BoxCollider", "properties": {"Size": [1, 1, 1]}}]})";
    return add_object(text.str());
}

void MachineScene::run_frame()
{
    game->run_frame();
}

void MachineScene::run_frames(std::uint64_t count)
{
    for (std::uint64_t i = 0; i < count; ++i)
        run_frame();
}

core::GameObject& MachineScene::object(std::string_view name) const
{
    const core::ObjectPtr found = game->main_space().find_object(name);
    if (!found)
        throw std::runtime_error("no object \"" + std::string(name) + "\"");
    return *found;
}

PlayerAtHand MachineScene::player(std::string_view name) const
{
    PlayerAtHand parts;
    parts.object = &object(name);
    parts.properties = parts.object->get<PlayerProperties>();
    parts.input = parts.object->get<PlayerInput>();
    parts.free_movement = parts.properties->free_movement;
    parts.sensor = parts.object->find_child_by_name(Player_Pick_Throw::SENSOR_NAME)->get<Player_Pick_Throw>();
    parts.pad = static_cast<unsigned>(name.back() - '1');
    return parts;
}

void MachineScene::press(const PlayerAtHand& who, Button button)
{
    input::testing::tap_button(who.pad, button);
    run_frame();
}

void MachineScene::set_stick(const PlayerAtHand& who, const glm::vec2& tilt)
{
    input::testing::set_left_stick(who.pad, tilt);
}

void MachineScene::teleport(const PlayerAtHand& who, const glm::vec3& position)
{
    who.object->transform().position = position;
    who.object->transform().rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (auto* body = who.object->get<phy::RigidBody>())
        body->velocity() = glm::vec3(0.0f);
}

void MachineScene::bring(const PlayerAtHand& who, core::GameObject& machine, MaterialType type)
{
    const glm::vec3 at = machine.transform().position;
    teleport(who, {at.x, 1.0f, at.z - 3.0f});
    core::GameObject& material = spawn_material(type, {at.x, 0.5f, at.z - 2.0f});
    run_frame();
    press(who, Button::A);
    ASSERT_EQ(who.carried(), &material) << "the player picks the material up";
    run_frames(2);
    press(who, Button::A); // throws it at the machine
}

void MachineScene::deliver_to_house(const PlayerAtHand& who)
{
    const glm::vec3 house = object("House").transform().position;
    teleport(who, {house.x, 1.0f, house.z + 2.5f});
    run_frames(2);
}

Building& MachineScene::house_wanting(MaterialType type)
{
    auto* building = object("House").get<Building>();
    building->recipe.mElements.assign(1, Recipe::RecipeElement());
    building->recipe.mElements[0].type = type;
    return *building;
}

} // namespace test
