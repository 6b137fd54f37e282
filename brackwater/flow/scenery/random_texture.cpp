/*
 * At initialize, draws one index over the whole list and assigns that texture to the owner's
 * Sprite.
 */
#include "flow/scenery/random_texture.h"

#include <corvane/core/game_object.h>
#include <corvane/graphics/sprite.h>
#include <corvane/random/random.h>

RTTI_DEFINE_TYPE(RandomTexture, core::Component);
REQUIRE_COMPONENT(RandomTexture, Sprite);
PROPERTY_REGISTER(RandomTexture)
{
    property::add_property(RandomTexture::PROPERTIES, "mTextures", &RandomTexture::mTextures);
}

void RandomTexture::initialize()
{
    // An empty list returns before size minus 1 would wrap around; a single texture always draws
    // index 0.
    if (mTextures.empty())
        return;
    const std::size_t drawn = random::SizeT(0, mTextures.size() - 1);
    if (auto* sprite = owner().get<Sprite>())
        sprite->texture() = mTextures[drawn];
}
