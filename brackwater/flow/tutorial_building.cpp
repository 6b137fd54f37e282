/*
 * Runs the tutorial house: it starts at level 1 with its recipe, drops to 0 with nothing asked
 * when TutorialBegin arrives, climbs back to 1 when a bomb hits it at 0, and rises one level each
 * time the delivered materials complete the recipe, finishing at 3. When the recipe changes it is
 * set before the icons are rebuilt, since the icons are built from its elements; the matching
 * house event follows.
 */
#include "flow/tutorial_building.h"

#include "flow/tutorial_begin.h"
#include "flow/tutorial_house_events.h"
#include "framework/particle_burst.h"
#include "framework/resource_lookup.h"
#include "items/bomb.h"
#include "materials/building_material.h"
#include "materials/recipe_icons.h"
#include "player/missing_object_report.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/collision/collision_event.h>
#include <corvane/core/game_object.h>
#include <corvane/event/dispatcher.h>
#include <corvane/event/event_handler.h>
#include <corvane/graphics/textured_model.h>
#include <corvane/space/space.h>

#include <algorithm>
#include <string>

RTTI_DEFINE_TYPE(TutorialBuilding, core::Component);
REQUIRE_COMPONENT(TutorialBuilding, TexturedModel);
PROPERTY_REGISTER(TutorialBuilding)
{
    using B = TutorialBuilding;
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
    property::add_property(B::PROPERTIES, "mOffsetForIcons", &B::mOffsetForIcons);
}

Recipe TutorialBuilding::tutorial_recipe(int level)
{
    Recipe recipe;
    // Each element gets only its material type; everything else keeps its default.
    const auto add = [&recipe](MaterialType type) {
        recipe.mElements.emplace_back();
        recipe.mElements.back().type = type;
    };
    if (level == 1) {
        add(MaterialType::wood);
        add(MaterialType::refined_clay);
    } else {
        add(MaterialType::refined_stone);
        add(MaterialType::refined_wood);
    }
    return recipe;
}

void TutorialBuilding::initialize()
{
    event::EventHandler& handler = owner().event_handler();
    handler.register_handler(&TutorialBuilding::on_collision_started, this);
    handler.register_handler(&TutorialBuilding::on_tutorial_begin, this);
    // A missing emitter is only reported: every sound path checks for it and stays silent.
    if (!owner().get<audio::SoundEmitter>())
        report_missing_object("tutorial house sounds", "\"" + owner().name() +
                                                           "\" has a TutorialBuilding but no SoundEmitter: the "
                                                           "house plays no sounds.");

    icon_archetype = resource::manager::get<core::Archetype>("OrbitalMaterialIcon");
    // The level is set before the recipe is drawn, since set_level_recipe reads it.
    level = 1;
    set_level_recipe();
    apply_model();
    rebuild_icons();
}

void TutorialBuilding::on_tutorial_begin(const TutorialBegin&)
{
    // Detached before the list is cleared, as the icons point into it; rebuild_icons then destroys
    // them.
    detach_recipe_icons(icons);
    recipe.mElements.clear();
    level = 0;
    apply_model();
    rebuild_icons();
}

void TutorialBuilding::apply_model()
{
    auto* model = owner().get<TexturedModel>();
    if (!model)
        return;
    // The level is clamped into the four looks: level 5 would use look 3, and -1 look 0.
    const LevelLook& look = mModelsPerLevel[static_cast<std::size_t>(std::clamp(level, 0, FINISHED_LEVEL))];
    model->model() = std::get<0>(look);
    model->texture() = std::get<1>(look);
    model->color() = std::get<2>(look);
}

void TutorialBuilding::rebuild_icons()
{
    // Old icons are destroyed before the new set is made from the current recipe.
    destroy_recipe_icons(icons);
    // The icons keep the archetype's scale and stand a quarter turn apart, whatever their number.
    RecipeIconLayout layout;
    layout.offset = mOffsetForIcons;
    layout.angle_step = ICON_ANGLE_STEP;
    icons = make_recipe_icons(owner(), icon_archetype, recipe.mElements, layout);
}

void TutorialBuilding::set_level_recipe()
{
    // The old icons point into the list that is about to change.
    detach_recipe_icons(icons);
    // Level 3 asks for nothing; levels up to 2 take the fixed recipe of tutorial_recipe.
    recipe.mElements = level > LAST_RECIPE_LEVEL ? std::vector<Recipe::RecipeElement>{}
                                                 : tutorial_recipe(level).mElements;
}

void TutorialBuilding::level_up(resource::Interface<core::Archetype> emitter, std::size_t count,
                                const audio::SoundData& sound)
{
    // Callers set level first; recipe, model and icons all follow it.
    set_level_recipe();
    apply_model();
    spawn_particle_burst(space(), owner().transform().position, emitter, count);
    play(sound);
    show_level_change();
}

void TutorialBuilding::level_down(resource::Interface<core::Archetype> emitter, std::size_t count,
                                  const audio::SoundList& sounds)
{
    set_level_recipe();
    apply_model();
    spawn_particle_burst(space(), owner().transform().position, emitter, count);
    // Unlike level_up, the sound is a random pick from a list, played only when the emitter
    // exists.
    if (auto* sound_emitter = owner().get<audio::SoundEmitter>())
        audio::play_random_sound(*sound_emitter, sounds);
    show_level_change();
}

void TutorialBuilding::show_level_change()
{
    rebuild_icons();
    // Icons are rebuilt before the event, so subscribers already see the new recipe's icons.
    event::dispatcher::dispatch(TutorialHouseLevelUp(this));
}

void TutorialBuilding::finish()
{
    // No recipe change and no new icons here; the finished look comes from level 3, set by the
    // caller.
    apply_model();
    spawn_particle_burst(space(), owner().transform().position, mLevelUpEmitter, mLevelUpParticleNumber);
    play(mLevelUpSound);
    event::dispatcher::dispatch(TutorialHouseFinished(this));
}

void TutorialBuilding::on_bombed()
{
    if (level != 0)
        return;
    // Set before level_down so it draws the level 1 recipe and look; TutorialHouseLevelUp is
    // raised before TutorialHouseBombed.
    level = 1;
    level_down(mLevelDownEmitter, mLevelDownParticleNumber, mLevelDownSound);
    event::dispatcher::dispatch(TutorialHouseBombed(this));
}

void TutorialBuilding::on_collision_started(const collision::CollisionStarted& event)
{
    core::GameObject* other_object = event.other_object().get();
    // The other object may already be gone; the collision is then ignored.
    if (!other_object)
        return;
    core::GameObject& other = *other_object;
    auto* material = other.get<BuildingMaterial>();
    if (!material) {
        // A bomb is used up on the house at every level; it raises only a house at level 0.
        if (other.tag() == BOMB_TAG) {
            other.destroy();
            on_bombed();
        }
        return;
    }

    // The position is read before the material is destroyed, for the star burst.
    const glm::vec3 where = other.transform().position;
    const MaterialType type = material->mMaterialType;
    Recipe::RecipeElement* slot = recipe.find_open(type);
    // No open slot for this type: the material stays where it is and only the cross burst and the
    // reject sound show.
    if (!slot) {
        spawn_particle_burst(space(), where, mCrossEmitter, mCrossParticleNumber);
        play(mMaterialRejectSound);
        return;
    }
    slot->delivered = true;
    other.destroy();
    spawn_particle_burst(space(), where, mStarEmitter, mStarParticleNumber);
    play(mMaterialAcceptSound);
    event::dispatcher::dispatch(TutorialHousePlacedMaterial(this, type));

    // Only a taken material completes a recipe, and the finished house rises no further.
    if (level >= FINISHED_LEVEL || !recipe.is_complete())
        return;
    // E.g. at level 1, delivering wood and refined clay completes the recipe: level 2 then asks
    // for refined stone and refined wood, and completing those gives level 3, which finishes.
    level += 1;
    if (level != FINISHED_LEVEL)
        level_up(mLevelUpEmitter, mLevelUpParticleNumber, mLevelUpSound);
    else
        finish();
}

void TutorialBuilding::play(const audio::SoundData& sound)
{
    if (auto* emitter = owner().get<audio::SoundEmitter>())
        emitter->play(sound);
}
