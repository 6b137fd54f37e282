/*
 * Registers Sprite as a Renderable, with its base properties plus a texture reference property.
 */
#include <corvane/graphics/sprite.h>

#include "../resource/reference_property.h"

RTTI_DEFINE_TYPE(Sprite, Renderable);

PROPERTY_REGISTER(Sprite)
{
    property::add_base_class<Sprite, Renderable>(Sprite::PROPERTIES, "Renderable");
    resource::detail::add_reference_property(Sprite::PROPERTIES, "mTexture", &Sprite::mTexture);
}
