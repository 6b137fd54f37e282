#pragma once

#include <corvane/graphics/model.h>
#include <corvane/graphics/program.h>
#include <corvane/graphics/renderable.h>
#include <corvane/graphics/texture_2d.h>

// A model drawn with one texture, tinted by the renderable's colour. An empty program means
// the engine's default shader.
class CORVANE_API TexturedModel : public Renderable {
    RTTI_DECLARE_TYPE(TexturedModel)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    resource::Interface<Model>& model() { return mModel; }
    const resource::Interface<Model>& model() const { return mModel; }
    resource::Interface<Texture2D>& texture() { return mTexture; }
    const resource::Interface<Texture2D>& texture() const { return mTexture; }
    resource::Interface<Program>& program() { return mProgram; }
    const resource::Interface<Program>& program() const { return mProgram; }

public: // properties, read and written by level data
    resource::Interface<Model> mModel;
    resource::Interface<Texture2D> mTexture;
    resource::Interface<Program> mProgram;
};
