#pragma once

#include "materials/recipe.h"

#include <corvane/core/archetype.h>
#include <corvane/core/object_ptr.h>
#include <corvane/resource/resource.h>

#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace core {
class GameObject;
}

// How the icons of one recipe are laid out around their owner.
struct RecipeIconLayout {
    glm::vec3 offset{0.0f, 1.0f, 0.0f}; // added to each icon's local position
    std::optional<float> scale;         // each icon's local scale on all axes; none keeps the archetype's
    float angle_step = 0.0f;            // radians between one icon's orbit angle and the next
};

// Clears each icon's element, so an icon that still runs before its destruction never reads
// a recipe whose list is being replaced.
void detach_recipe_icons(const std::vector<core::ObjectPtr>& icons);
// Detaches the icons, destroys them and empties the list.
void destroy_recipe_icons(std::vector<core::ObjectPtr>& icons);

// Makes one icon per element from the archetype, parented to the owner (keeping its local
// transform), moved by the offset, scaled when the layout gives a scale, initialised, then
// given its orbit angle and its element. An archetype that cannot be spawned makes no icons.
std::vector<core::ObjectPtr> make_recipe_icons(core::GameObject& owner,
                                               const resource::Interface<core::Archetype>& archetype,
                                               const std::vector<Recipe::RecipeElement>& elements,
                                               const RecipeIconLayout& layout);
