/*
 * Implements the shared machine fixture. It records the transformed and placed events into
 * vectors, plugs in four pads before the first frame, and loads fixtures followed by a settling
 * run. It builds loose materials from JSON text and drives the players through simulated pad
 * input, teleports, and fixed frame counts. Every input helper relies on the pad number that
 * player() works out from the player's name.
 */
#include "machine_scene.h"

#include "materials/building.h"

#include <corvane/input/testing.h>
#include <corvane/physics/rigid_body.h>

#include <sstream>

namespace test {

namespace {

// This is the number of pads plugged in on every SetUp.
constexpr unsigned PADS = 4;

} // namespace

void MachineEvents::on_transformed(const MaterialTransformed& event)
{
    transformed.push_back({event.machine, event.material, event.type});
}

void MachineEvents::on_placed(const MaterialPlacedTransformer& event)
{
    placed.push_back({event.machine, event.material, event.type});
}

void MachineScene::prepare_globals()
{
    // The handlers point into the events member. Members are destroyed in reverse order, and
    // listener is declared after events, so listener goes first.
    capture_message_boxes();
    listener.register_handler(&MachineEvents::on_transformed, &events);
    listener.register_handler(&MachineEvents::on_placed, &events);
}

void MachineScene::SetUp()
{
    Scene::SetUp();
    for (unsigned pad = 0; pad < PADS; ++pad)
        input::testing::connect(pad);
    run_frame(); // the pads are plugged in before the players look for one
}

void MachineScene::load(std::string_view fixture)
{
    Scene::load(fixture);
    // SETTLE_FRAMES is 70, enough for the players to settle and the acceptance delays to run out
    // before any test acts.
    run_frames(SETTLE_FRAMES);
}

core::GameObject& MachineScene::spawn_material(MaterialType type, const glm::vec3& position)
{
    std::ostringstream text;
    // Positions are written by ostream at its default precision of 6 significant digits. The
    // material's type is written as its numeric value.
    text << R"({"name": "Material", "transform": {"position": [)" << position.x << ", " << position.y << ", "
         << position.z << R"(], "scale": [1, 1, 1], "rotation": [1, 0, 0, 0]}, "components": [)"
         << R"({"type": "BuildingMaterial", "properties": {"MaterialType": )" << type.value << "}},"
         << R"({"type": "PickAble"}, {"type": "TexturedModel"}, {"type": "RigidBody"},)"
         << R"({"type": "BoxCollider", "properties": {"Size": [1, 1, 1]}}]})";
    return add_object(text.str());
}

PlayerAtHand MachineScene::player(std::string_view name) const
{
    // The last character of the name picks the pad, so "Player1" gets pad 0 and "Player3" gets pad
    // 2. Only names ending in a digit from 1 upward map onto a pad.
    return {Scene::player(name), static_cast<unsigned>(name.back() - '1')};
}

void MachineScene::press(const PlayerAtHand& who, Button button)
{
    input::testing::tap_button(who.pad, button);
    run_frame();
}

void MachineScene::set_stick(const PlayerAtHand& who, const glm::vec2& tilt)
{
    // No frame is run here. The tilt stays until it is set again, so callers run the frames and
    // reset the stick to rest.
    input::testing::set_left_stick(who.pad, tilt);
}

void MachineScene::teleport(const PlayerAtHand& who, const glm::vec3& position)
{
    who.object->transform().position = position;
    // This identity rotation makes the player face +z, toward a machine placed on its +z side.
    who.object->transform().rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // The velocity is cleared so the player does not slide away from the spot after the teleport.
    if (auto* body = who.object->get<phy::RigidBody>())
        body->velocity() = glm::vec3(0.0f);
}

void MachineScene::bring(const PlayerAtHand& who, core::GameObject& machine, MaterialType type)
{
    const glm::vec3 at = machine.transform().position;
    teleport(who, {at.x, 1.0f, at.z - 3.0f});
    // The material lands 1 unit ahead of the player. The run frame lets the sensor see it before
    // the first press.
    core::GameObject& material = spawn_material(type, {at.x, 0.5f, at.z - 2.0f});
    run_frame();
    press(who, Button::A);
    // On failure, the ASSERT returns only from bring, and the second press is skipped.
    ASSERT_EQ(who.carried(), &material) << "the player picks the material up";
    run_frames(2);
    press(who, Button::A); // throws it at the machine
}

void MachineScene::deliver_to_house(const PlayerAtHand& who)
{
    const glm::vec3 house = object("House").transform().position;
    // The player stands 2.5 units on the house's +z side. Two frames let the house take the
    // product or refuse it.
    teleport(who, {house.x, 1.0f, house.z + 2.5f});
    run_frames(2);
}

Building& MachineScene::house_wanting(MaterialType type)
{
    auto* building = object("House").get<Building>();
    // The recipe is replaced by a single element, so one delivery of that type is enough to raise
    // the level.
    building->recipe.mElements.assign(1, Recipe::RecipeElement());
    building->recipe.mElements[0].type = type;
    return *building;
}

} // namespace test
