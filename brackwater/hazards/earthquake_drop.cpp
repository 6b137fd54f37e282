/*
 * Turns an earthquake's hit on one building into loose materials. It takes up to count delivered
 * materials from the building's recipe and spawns one object of the "Material" archetype at
 * mSafeSpot for each type taken.
 */
#include "hazards/earthquake_drop.h"

#include "framework/resource_lookup.h"
#include "materials/building.h"
#include "materials/building_material.h"
#include "materials/material_look.h"
#include "player/missing_object_report.h"

#include <corvane/core/game_object.h>
#include <corvane/graphics/textured_model.h>
#include <corvane/space/space.h>

#include <string>

namespace {
const char* const MATERIAL_ARCHETYPE = "Material";
} // namespace

void drop_delivered_materials(space::Space& space, Building& building, unsigned count)
{
    // The archetype is looked up before anything is taken, so when it is missing the recipe is
    // left untouched.
    const auto archetype = resource::manager::get<core::Archetype>(MATERIAL_ARCHETYPE);
    if (!archetype) {
        report_missing_object(MATERIAL_ARCHETYPE, std::string("The archetype \"") + MATERIAL_ARCHETYPE +
                                                      "\" is missing: earthquakes leave the buildings' materials in place.");
        return;
    }
    for (const MaterialType type : building.recipe.take_delivered(count)) {
        const core::ObjectPtr dropped = space.add_object_from_archetype(archetype, building.mSafeSpot);
        if (!dropped)
            continue;
        auto* material = dropped->get<BuildingMaterial>();
        // Only a spawn whose type differs from the one the archetype gave it is retyped, and its
        // model and texture are swapped for that type's look.
        if (!material || material->mMaterialType == type)
            continue;
        material->mMaterialType = type;
        if (auto* model = dropped->get<TexturedModel>()) {
            model->model() = material_model(type);
            model->texture() = material_texture(type);
        }
    }
}
