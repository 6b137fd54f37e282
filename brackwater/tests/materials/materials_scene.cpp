#include "materials_scene.h"

#include <corvane/physics/rigid_body.h>
#include <corvane/random/random.h>

namespace test {

void MaterialsScene::prepare_globals()
{
    capture_message_boxes();
    random::seed(5489);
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

} // namespace test
