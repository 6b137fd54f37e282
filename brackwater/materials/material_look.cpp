/*
 * Maps each material type, by its index, to a model key and a texture key. Separate lookups give
 * null for a type outside the table; material_look falls back to the White texture and Cube model.
 */
#include "materials/material_look.h"

#include "framework/resource_lookup.h"

#include <array>

namespace {

struct LookKeys {
    const char* model;
    const char* texture;
};

// Refined wood and stone share their raw forms' textures; refined clay has its own.
constexpr std::array<LookKeys, MaterialType::count> LOOK_KEYS{{
    {"Raw_Wood", "Wood_Color_d"},
    {"Raw_Rock", "Rock_Color_d"},
    {"Raw_Clay", "Raw_Clay_d"},
    {"Processed_Wood", "Wood_Color_d"},
    {"Processed_Rock", "Rock_Color_d"},
    {"Processed_Clay", "Clay_Color_d"},
}};

bool has_look(MaterialType type)
{
    // The table has MaterialType::count entries, so any value from count upward has no look.
    return type.value < LOOK_KEYS.size();
}

} // namespace

resource::Interface<Model> material_model(MaterialType type)
{
    if (!has_look(type))
        return nullptr;
    return resource::manager::get<Model>(LOOK_KEYS[type.value].model);
}

resource::Interface<Texture2D> material_texture(MaterialType type)
{
    if (!has_look(type))
        return nullptr;
    return resource::manager::get<Texture2D>(LOOK_KEYS[type.value].texture);
}

std::pair<resource::Interface<Texture2D>, resource::Interface<Model>> material_look(MaterialType type)
{
    if (!has_look(type)) {
        auto texture = resource::manager::get<Texture2D>("White");
        return {texture, resource::manager::get<Model>("Cube")};
    }
    auto texture = material_texture(type);
    return {texture, material_model(type)};
}
