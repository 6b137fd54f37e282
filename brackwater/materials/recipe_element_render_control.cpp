/*
 * Each frame hides the icon's model while its slot is absent or delivered. Otherwise it shows the
 * slot's material look, fetched through material_look only when the type differs from the cached
 * one.
 */
#include "materials/recipe_element_render_control.h"

#include "materials/material_look.h"

#include <corvane/core/game_object.h>
#include <corvane/graphics/textured_model.h>

#include <tuple>

RTTI_DEFINE_TYPE(RecipeElementRenderControl, core::Component);
PROPERTY_REGISTER(RecipeElementRenderControl) {}

void RecipeElementRenderControl::initialize()
{
    model = owner().get<TexturedModel>();
}

void RecipeElementRenderControl::update()
{
    if (!model)
        return;
    if (!element || element->delivered) {
        model->set_visible(false);
        return;
    }
    model->set_visible(true);
    // An empty shown_type never equals a type, so the first visible frame always looks the
    // material up.
    if (shown_type != element->type) {
        std::tie(shown_texture, shown_mesh) = material_look(element->type);
        shown_type = element->type;
    }
    model->texture() = shown_texture;
    model->model() = shown_mesh;
}
