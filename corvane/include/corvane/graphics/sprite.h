#pragma once

#include <corvane/graphics/renderable.h>
#include <corvane/graphics/texture_2d.h>

// A textured quad.
class CORVANE_API Sprite : public Renderable {
    RTTI_DECLARE_TYPE(Sprite)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    resource::Interface<Texture2D>& texture() { return mTexture; }
    const resource::Interface<Texture2D>& texture() const { return mTexture; }

public: // properties, read and written by level data
    resource::Interface<Texture2D> mTexture;
};
