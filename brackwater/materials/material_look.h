#pragma once

#include "materials/material_type.h"

#include <corvane/graphics/model.h>
#include <corvane/graphics/texture_2d.h>
#include <corvane/resource/resource.h>

#include <utility>

// The model and texture of a material type, looked up by key. A type outside the six gives
// empty handles and no look-up.
resource::Interface<Model> material_model(MaterialType type);
resource::Interface<Texture2D> material_texture(MaterialType type);

// The look of a recipe icon: the same keys as above, but any other type gives a plain white
// cube so that a wrong slot still shows. The texture is looked up before the model.
std::pair<resource::Interface<Texture2D>, resource::Interface<Model>> material_look(MaterialType type);
