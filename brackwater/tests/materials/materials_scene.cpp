#include "materials_scene.h"

#include "framework/resource_lookup.h"

#include <corvane/application/time.h>
#include <corvane/audio/system.h>
#include <corvane/debug/message_box.h>
#include <corvane/input/frame.h>
#include <corvane/physics/rigid_body.h>
#include <corvane/random/random.h>
#include <corvane/resource/manager.h>

#include <json/json.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

namespace {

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

void MaterialsScene::SetUp()
{
    input::detail::reset();
    audio::detail::clear();
    resource::manager::load_manifest(MARROWICK_DATA_DIR);
    debug::set_message_box_sink([this](const std::string& title, const std::string& text, unsigned) {
        message_boxes.push_back(title + ": " + text);
    });
    random::seed(5489);
    Time::dt = DT;
    game = std::make_unique<space::Game>();
}

void MaterialsScene::TearDown()
{
    game.reset();
    audio::detail::clear();
    resource::manager::clear();
    debug::set_message_box_sink({});
    input::detail::reset();
}

void MaterialsScene::load(std::string_view fixture)
{
    const std::string path = std::string(BRACKWATER_TEST_FIXTURES "/materials/") + std::string(fixture);
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << file.rdbuf();
    const Json::Value level = parse_json(text.str(), path);
    for (const Json::Value& description : level["objects"])
        space().add_object_from_json(description, path);
    space().initialize(*game);
}

core::GameObject& MaterialsScene::add_object(const std::string& json_text)
{
    core::GameObject& added = space().add_object_from_json(parse_json(json_text, "test object"), "test object");
    space().initialize(*game);
    return added;
}

core::ObjectPtr MaterialsScene::spawn(std::string_view archetype, const glm::vec3& position)
{
    const auto found = resource::manager::get<core::Archetype>(std::string(archetype));
    if (!found)
        throw std::runtime_error("no archetype \"" + std::string(archetype) + "\"");
    return space().add_object_from_archetype(found, position);
}

core::ObjectPtr MaterialsScene::spawn_material(MaterialType type, const glm::vec3& position, core::ObjectPtr holder)
{
    const core::ObjectPtr material = spawn("Material", position);
    auto& building_material = *material->get<BuildingMaterial>();
    building_material.mMaterialType = type;
    building_material.last_holder = holder;
    building_material.initialize();
    // Lying still, so it stays where it was put until something collects it.
    material->get<phy::RigidBody>()->set_dynamic_state(false);
    return material;
}

void MaterialsScene::run_frames(std::uint64_t count)
{
    for (std::uint64_t i = 0; i < count; ++i)
        run_frame();
}

core::GameObject& MaterialsScene::object(std::string_view name) const
{
    const core::ObjectPtr found = space().find_object(name);
    if (!found)
        throw std::runtime_error("no object \"" + std::string(name) + "\"");
    return *found;
}

} // namespace test
