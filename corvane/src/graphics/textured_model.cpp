/*
 * Registers TexturedModel as a Renderable whose saved data holds its base properties plus
 * references to a model, a texture and a program resource.
 */
#include <corvane/graphics/textured_model.h>

#include "../resource/reference_property.h"

RTTI_DEFINE_TYPE(TexturedModel, Renderable);

PROPERTY_REGISTER(TexturedModel)
{
    property::add_base_class<TexturedModel, Renderable>(TexturedModel::PROPERTIES, "Renderable");
    resource::detail::add_reference_property(TexturedModel::PROPERTIES, "mModel", &TexturedModel::mModel);
    resource::detail::add_reference_property(TexturedModel::PROPERTIES, "mTexture", &TexturedModel::mTexture);
    resource::detail::add_reference_property(TexturedModel::PROPERTIES, "mProgram", &TexturedModel::mProgram);
}
