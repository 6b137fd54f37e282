/*
 * Runs a team building that rises through levels as materials fill its recipe and falls when a
 * bomb hits it or an explosion reaches it. Each level change builds a fresh Recipe from level and
 * mRecipeSize through set_recipe, then updates the model, effects, sound and orbiting recipe
 * icons. set_recipe detaches the old icons before the element list they point into is replaced.
 * Reaching MAX_LEVEL dispatches a Victory for mMyPlayer only once per building.
 */
#include "materials/building.h"

#include "framework/particle_burst.h"
#include "framework/resource_lookup.h"
#include "items/bomb.h"
#include "items/explosion.h"
#include "materials/building_material.h"
#include "materials/recipe_icons.h"
#include "materials/victory.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/collision/collision_event.h>
#include <corvane/core/game_object.h>
#include <corvane/event/dispatcher.h>
#include <corvane/event/event_handler.h>
#include <corvane/graphics/speech_bubbler.h>
#include <corvane/graphics/textured_model.h>
#include <corvane/space/space.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// A recipe has four slots; more would reach past them, so such data is refused when read.
void read_recipe_size(const Json::Value& value, std::size_t& size)
{
    std::size_t read = size;
    property::PropertyTraits<std::uint64_t>::from_json(value, read);
    if (read > Recipe::MAX_SIZE)
        throw std::runtime_error(std::to_string(read) + " is more than the " +
                                 std::to_string(Recipe::MAX_SIZE) + " slots a recipe has");
    // size is written only after the check passes, so a refused value leaves the old size in
    // place.
    size = read;
}

} // namespace

RTTI_DEFINE_TYPE(Building, core::Component);
REQUIRE_COMPONENT(Building, TexturedModel);
PROPERTY_REGISTER(Building)
{
    using B = Building;
    property::add_property(B::PROPERTIES, "mRecipeSize", &B::mRecipeSize, {}, property::Reader<std::size_t>(read_recipe_size));
    property::add_property(B::PROPERTIES, "mMyPlayer", &B::mMyPlayer);
    property::add_property(B::PROPERTIES, "mModelsPerLevel", &B::mModelsPerLevel);
    property::add_property(B::PROPERTIES, "mLevelUpSound", &B::mLevelUpSound);
    property::add_property(B::PROPERTIES, "mLevelUpEmitter", &B::mLevelUpEmitter);
    property::add_property(B::PROPERTIES, "mLevelUpParticleNumber", &B::mLevelUpParticleNumber);
    property::add_property(B::PROPERTIES, "mLevelDownSound", &B::mLevelDownSound);
    property::add_property(B::PROPERTIES, "mLevelDownEmitter", &B::mLevelDownEmitter);
    property::add_property(B::PROPERTIES, "mLevelDownParticleNumber", &B::mLevelDownParticleNumber);
    property::add_property(B::PROPERTIES, "mMaterialRejectSound", &B::mMaterialRejectSound);
    property::add_property(B::PROPERTIES, "mCrossEmitter", &B::mCrossEmitter);
    property::add_property(B::PROPERTIES, "mCrossParticleNumber", &B::mCrossParticleNumber);
    property::add_property(B::PROPERTIES, "mMaterialAcceptSound", &B::mMaterialAcceptSound);
    property::add_property(B::PROPERTIES, "mStarEmitter", &B::mStarEmitter);
    property::add_property(B::PROPERTIES, "mStarParticleNumber", &B::mStarParticleNumber);
    property::add_property(B::PROPERTIES, "mSafeSpot", &B::mSafeSpot);
    property::add_property(B::PROPERTIES, "mOffsetForIcons", &B::mOffsetForIcons);
}

void Building::initialize()
{
    event::EventHandler& handler = owner().event_handler();
    handler.register_handler(&Building::on_material_collision, this);
    handler.register_handler(&Building::on_explosion, this);

    // The speech bubbler keeps a pointer to recipe.mElements, and set_recipe moves new elements
    // into that same list, so the pointer stays on the current recipe.
    set_recipe(Recipe(level, mRecipeSize));
    if (auto* bubbler = owner().get<SpeechBubbler>())
        bubbler->recipe = &recipe.mElements;
    apply_look();

    math::Transform& local = owner().transform();
    // An all-zero safe spot counts as unset and becomes the building's position moved back by its
    // z scale: at z 10 with scale z 2 it is z 8.
    if (mSafeSpot.x == 0.0f && mSafeSpot.y == 0.0f && mSafeSpot.z == 0.0f) {
        mSafeSpot = local.position;
        mSafeSpot.z -= local.scale.z;
    }

    // The icons need this archetype, so it is fetched before the first rebuild.
    icon_archetype = resource::manager::get<core::Archetype>("OrbitalMaterialIcon");
    rebuild_recipe_icons();
}

void Building::update()
{
    // The last level is final: its recipe stays complete, and the building never rises past it.
    if (level < MAX_LEVEL && recipe.is_complete())
        level_up();
}

void Building::level_up()
{
    // This guard is for callers other than update, which already checks the level.
    if (level >= MAX_LEVEL)
        return;
    level += 1;
    // At MAX_LEVEL the recipe, look and icons are left as they were, and the method returns before
    // the level-up effects.
    if (level == MAX_LEVEL) {
        // A building lowered from its last level and raised again has already won this round.
        if (!victory_raised)
            event::dispatcher::dispatch(Victory(mMyPlayer));
        victory_raised = true;
        return;
    }
    apply_level_up(mLevelUpEmitter, mLevelUpParticleNumber, mLevelUpSound);
}

void Building::apply_level_up(resource::Interface<core::Archetype> emitter, std::size_t count,
                              const audio::SoundData& sound)
{
    set_recipe(Recipe(level, mRecipeSize));
    apply_look();
    spawn_particle_burst(space(), owner().transform().position, emitter, count);
    play(sound);
    rebuild_recipe_icons();
}

void Building::apply_level_down(resource::Interface<core::Archetype> emitter, std::size_t count,
                                const audio::SoundList& sounds)
{
    set_recipe(Recipe(level, mRecipeSize));
    apply_look();
    spawn_particle_burst(space(), owner().transform().position, emitter, count);
    if (auto* sound_emitter = owner().get<audio::SoundEmitter>())
        audio::play_random_sound(*sound_emitter, sounds);
    rebuild_recipe_icons();
}

void Building::show_next_level()
{
    if (level >= MAX_LEVEL)
        return;
    // Raises the level and the look without a new recipe or icons, so the recipe shown stays the
    // old level's.
    level += 1;
    apply_look();
    spawn_particle_burst(space(), owner().transform().position, mLevelUpEmitter, mLevelUpParticleNumber);
    play(mLevelUpSound);
}

void Building::rebuild_recipe_icons()
{
    // Old icons are destroyed even when the new recipe is empty, which leaves no icons at all.
    destroy_recipe_icons(icons);
    if (recipe.mElements.empty())
        return;
    RecipeIconLayout layout;
    layout.offset = mOffsetForIcons;
    layout.scale = 0.3f;
    // Icons are spread evenly round a circle: four elements are 6.2831855 / 4, about 1.571 radians
    // (90 degrees), apart.
    layout.angle_step = 6.2831855f / static_cast<float>(recipe.mElements.size());
    icons = make_recipe_icons(owner(), icon_archetype, recipe.mElements, layout);
}

void Building::on_material_collision(const collision::CollisionStarted& event)
{
    core::GameObject* other_object = event.other_object().get();
    if (!other_object)
        return;
    core::GameObject& other = *other_object;
    auto* material = other.get<BuildingMaterial>();
    if (!material) {
        // A non-material matters only if it is tagged as a bomb; the building then destroys it and
        // loses one level.
        if (other.tag() != BOMB_TAG)
            return;
        other.destroy();
        lower_level();
        return;
    }

    // The position is taken before destroy so the effect appears where the material was.
    const glm::vec3 where = other.transform().position;
    // With a matching slot the material is consumed and the slot is marked delivered; otherwise
    // the material stays and only the cross effect and reject sound play.
    if (Recipe::RecipeElement* slot = recipe.find_open(material->mMaterialType)) {
        slot->delivered = true;
        other.destroy();
        spawn_particle_burst(space(), where, mStarEmitter, mStarParticleNumber);
        play(mMaterialAcceptSound);
    } else {
        spawn_particle_burst(space(), where, mCrossEmitter, mCrossParticleNumber);
        play(mMaterialRejectSound);
    }
}

void Building::on_explosion(const Explosion& event)
{
    const math::Transform world = owner().world_transform();
    const float distance = glm::distance(world.position, event.centre);
    // Reach is half the x scale plus the blast radius: with scale x 4 and radius 5, a centre
    // closer than 7 lowers the building.
    if (distance < 0.5f * world.scale.x + event.radius)
        lower_level();
}

void Building::lower_level()
{
    if (level > 0)
        level -= 1;
    // At level 0 too: a fresh recipe, so what was delivered is lost.
    apply_level_down(mLevelDownEmitter, mLevelDownParticleNumber, mLevelDownSound);
}

void Building::set_recipe(Recipe next)
{
    // The old icons point into the list that is about to change.
    detach_recipe_icons(icons);
    recipe.mElements = std::move(next.mElements);
}

void Building::apply_look()
{
    auto* model = owner().get<TexturedModel>();
    if (!model)
        return;
    // level is clamped to 0..MAX_LEVEL before indexing, so mModelsPerLevel must hold MAX_LEVEL + 1
    // looks.
    const LevelLook& look = mModelsPerLevel[static_cast<std::size_t>(std::clamp(level, 0, MAX_LEVEL))];
    model->model() = std::get<0>(look);
    model->texture() = std::get<1>(look);
    model->color() = std::get<2>(look);
}

void Building::play(const audio::SoundData& sound)
{
    // Nothing plays when the object has no sound emitter.
    if (auto* emitter = owner().get<audio::SoundEmitter>())
        emitter->play(sound);
}
