#pragma once

#include "framework/registration.h"
#include "framework/resource_types.h"

#include <vector>

// Gives its object's sprite one texture of the list, drawn at random at initialize.
class RandomTexture : public core::Component {
    RTTI_DECLARE_TYPE(RandomTexture)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;

    std::vector<resource::Interface<Texture2D>> mTextures;
};
