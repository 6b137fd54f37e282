/*
 * Keeps a material dressed in the look of its type and counts how long it has lain unheld each
 * frame; in the last seconds before its limit it fades the object's alpha in and out, and past the
 * limit it destroys its object.
 */
#include "materials/building_material.h"

#include "materials/material_look.h"

#include <corvane/application/time.h>
#include <corvane/core/game_object.h>
#include <corvane/graphics/textured_model.h>

#include <cmath>

RTTI_DEFINE_TYPE(BuildingMaterial, core::Component);
PROPERTY_REGISTER(BuildingMaterial)
{
    property::add_property(BuildingMaterial::PROPERTIES, "mMaterialType", &BuildingMaterial::mMaterialType);
    property::add_property(BuildingMaterial::PROPERTIES, "self_destruct_time", &BuildingMaterial::self_destruct_time);
    property::add_property(BuildingMaterial::PROPERTIES, "mFlickDuration", &BuildingMaterial::mFlickDuration);
    property::add_property(BuildingMaterial::PROPERTIES, "mFlickFrequency", &BuildingMaterial::mFlickFrequency);
}

void BuildingMaterial::initialize()
{
    // Material archetypes carry a model; an object without one simply shows nothing.
    TexturedModel* model = owner().get<TexturedModel>();
    if (!model)
        return;
    model->model() = material_model(mMaterialType);
    model->texture() = material_texture(mMaterialType);
}

void BuildingMaterial::update()
{
    // Holding resets the count, so each drop starts the full time anew.
    if (held)
        lying_time = 0.0f;
    else
        lying_time += Time::dt;

    // With the defaults (10 s, 3 s of flicker) the flicker starts after 7 s of lying; at 7.2 s the
    // cosine term is cos(π) = -1, giving alpha 0.5.
    const float flicker_time = lying_time - (self_destruct_time - mFlickDuration);
    if (flicker_time > 0.0f) {
        if (auto* renderable = owner().get_derived_from<Renderable>()) {
            constexpr float pi = 3.1415927f;
            // Swings between 1 and 0.5, starting at 1.
            renderable->color().a = std::cos(2.0f * pi * flicker_time * mFlickFrequency) * 0.25f + 0.75f;
        }
    }

    if (lying_time > self_destruct_time)
        owner().destroy();
}
