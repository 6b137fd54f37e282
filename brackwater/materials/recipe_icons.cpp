/*
 * Creates, detaches and destroys the orbiting icons that show a recipe's slots. Each icon's render
 * control points into the caller's element vector, so the icons must be detached or destroyed
 * before that vector is resized or replaced.
 */
#include "materials/recipe_icons.h"

#include "materials/orbital.h"
#include "materials/recipe_element_render_control.h"

#include <corvane/core/game_object.h>
#include <corvane/space/space.h>

void detach_recipe_icons(const std::vector<core::ObjectPtr>& icons)
{
    for (const core::ObjectPtr& icon : icons)
        if (auto* control = icon ? icon->get<RecipeElementRenderControl>() : nullptr)
            control->element = nullptr;
}

void destroy_recipe_icons(std::vector<core::ObjectPtr>& icons)
{
    detach_recipe_icons(icons);
    for (const core::ObjectPtr& icon : icons)
        if (icon)
            icon->destroy();
    icons.clear();
}

std::vector<core::ObjectPtr> make_recipe_icons(core::GameObject& owner,
                                               const resource::Interface<core::Archetype>& archetype,
                                               const std::vector<Recipe::RecipeElement>& elements,
                                               const RecipeIconLayout& layout)
{
    std::vector<core::ObjectPtr> icons;
    float angle = 0.0f;
    for (const Recipe::RecipeElement& element : elements) {
        const core::ObjectPtr icon = owner.space().add_uninitialized_object_from_archetype(archetype);
        // A failed spawn stops the loop, so the returned list holds only the icons made before it.
        if (!icon)
            break;
        icons.push_back(icon);
        icon->parent_to(&owner);
        // The offset is applied before initialize, so an Orbital captures the offset position as
        // the centre of its circle.
        icon->transform().position += layout.offset;
        if (layout.scale)
            icon->transform().scale = glm::vec3(*layout.scale);
        icon->initialize();
        if (auto* orbital = icon->get<Orbital>())
            orbital->mAngle = angle;
        if (auto* control = icon->get<RecipeElementRenderControl>())
            control->element = &element;
        // With angle_step 1.57, for example, the third icon starts at angle 3.14.
        angle += layout.angle_step;
    }
    return icons;
}
