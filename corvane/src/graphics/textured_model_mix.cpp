/*
 * Registers TexturedModelMix as a TexturedModel subtype, adding one editable mix value to the
 * inherited properties.
 */
#include <corvane/graphics/textured_model_mix.h>

#include <corvane/property/property.h>

RTTI_DEFINE_TYPE(TexturedModelMix, TexturedModel);

PROPERTY_REGISTER(TexturedModelMix)
{
    property::add_base_class<TexturedModelMix, TexturedModel>(TexturedModelMix::PROPERTIES, "TexturedModel");
    property::add_property(TexturedModelMix::PROPERTIES, "mMix", &TexturedModelMix::mMix);
}
