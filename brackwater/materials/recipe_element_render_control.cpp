#include "materials/recipe_element_render_control.h"

#include "materials/material_look.h"

#include <corvane/core/game_object.h>
#include <corvane/graphics/textured_model.h>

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
    // Looked up anew each frame: at most four icons per recipe.
    auto [texture, mesh] = material_look(element->type);
    model->texture() = texture;
    model->model() = mesh;
}
