#pragma once

#include "framework/key_table.h"
#include "framework/resource_types.h"

// One entry of the team-selection screen's level list: its picture, the picture of its name
// and the level itself. An entry without a level stands for a level drawn at random.
struct GameLevel {
    resource::Interface<Texture2D> image;
    resource::Interface<Texture2D> name_image;
    resource::Interface<space::Level> level;
    PROPERTY_KEY_TABLE("image, name_image, level", image, name_image, level);
};
