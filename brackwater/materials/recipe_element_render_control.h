#pragma once

#include "framework/registration.h"
#include "materials/recipe.h"

#include <corvane/resource/resource.h>

#include <optional>

class Model;
class Texture2D;
class TexturedModel;

// Shows one recipe slot on an icon object: the slot's material while it is open, nothing once
// it is delivered.
class RecipeElementRenderControl : public core::Component {
    RTTI_DECLARE_TYPE(RecipeElementRenderControl)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void update() override;

    // Points into the creator's recipe; the creator clears it before the recipe changes.
    const Recipe::RecipeElement* element = nullptr;
    TexturedModel* model = nullptr; // the icon's model, found at initialize
    // The look last shown and its material: looked up again only when the material changes.
    std::optional<MaterialType> shown_type;
    resource::Interface<Texture2D> shown_texture;
    resource::Interface<Model> shown_mesh;
};
