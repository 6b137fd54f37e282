// The manifest's sections and the resource type each makes, all in one place.
#include <corvane/audio/sound.h>
#include <corvane/core/archetype.h>
#include <corvane/graphics/animation.h>
#include <corvane/graphics/model.h>
#include <corvane/graphics/program.h>
#include <corvane/graphics/texture_2d.h>
#include <corvane/resource/category.h>
#include <corvane/space/level.h>

// Each line ties a resource type to the manifest section that lists it. find_category returns the
// first registration whose section matches, so a section name must appear here only once.
RESOURCE_REGISTER_CATEGORY(Texture2D, "textures");
RESOURCE_REGISTER_CATEGORY(Model, "models");
RESOURCE_REGISTER_CATEGORY(graphics::animation::Animation, "animations");
RESOURCE_REGISTER_CATEGORY(audio::Sound, "sounds");
RESOURCE_REGISTER_CATEGORY(Program, "programs");
RESOURCE_REGISTER_CATEGORY(core::Archetype, "archetypes");
RESOURCE_REGISTER_CATEGORY(space::Level, "levels");
