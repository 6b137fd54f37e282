#pragma once

// The seven resource types the program looks up by key.
#include <corvane/audio/sound.h>
#include <corvane/core/archetype.h>
#include <corvane/graphics/animation.h>
#include <corvane/graphics/model.h>
#include <corvane/graphics/program.h>
#include <corvane/graphics/texture_2d.h>
#include <corvane/space/level.h>
