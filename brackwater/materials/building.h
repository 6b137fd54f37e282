#pragma once

#include "framework/random_sound.h"
#include "framework/registration.h"
#include "framework/resource_types.h"
#include "materials/recipe.h"
#include "player/team.h"

#include <corvane/audio/sound_data.h>
#include <corvane/core/object_ptr.h>

#include <lintel/math/color.h>

#include <glm/vec3.hpp>

#include <array>
#include <cstddef>
#include <tuple>
#include <vector>

namespace collision {
class CollisionStarted;
}
struct Explosion;

// A team's building: it takes delivered materials into its recipe, rises a level when the
// recipe is complete, and wins the round at its last level. Bombs and explosions lower it at
// every level, the last one included.
class Building : public core::Component {
    RTTI_DECLARE_TYPE(Building)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // The level that wins; it is final.
    static constexpr int MAX_LEVEL = 5;
    using LevelLook = std::tuple<resource::Interface<Model>, resource::Interface<Texture2D>, math::Color>;

    void initialize() override;
    void update() override;

    // One level up: a new recipe, look and effects, or the victory at the last level.
    void level_up();
    // Draws the recipe of the current level and shows its look and effects.
    void apply_level_up(resource::Interface<core::Archetype> emitter, std::size_t count,
                        const audio::SoundData& sound);
    void apply_level_down(resource::Interface<core::Archetype> emitter, std::size_t count,
                          const audio::SoundList& sounds);
    // One level up with its look and effects but no recipe, icons or victory.
    void show_next_level();
    void rebuild_recipe_icons();

    void on_material_collision(const collision::CollisionStarted& event);
    void on_explosion(const Explosion& event);

    int level = 0; // 0 to MAX_LEVEL; not serialised
    Team mMyPlayer = Team::red;
    Recipe recipe; // of the current level; not serialised
    std::size_t mRecipeSize = Recipe::MAX_SIZE;
    std::array<LevelLook, MAX_LEVEL + 1> mModelsPerLevel{};
    audio::SoundData mLevelUpSound;
    resource::Interface<core::Archetype> mLevelUpEmitter;
    std::size_t mLevelUpParticleNumber = 10;
    audio::SoundList mLevelDownSound;
    resource::Interface<core::Archetype> mLevelDownEmitter;
    std::size_t mLevelDownParticleNumber = 10;
    audio::SoundData mMaterialRejectSound;
    resource::Interface<core::Archetype> mCrossEmitter;
    std::size_t mCrossParticleNumber = 1;
    audio::SoundData mMaterialAcceptSound;
    resource::Interface<core::Archetype> mStarEmitter;
    std::size_t mStarParticleNumber = 300;
    glm::vec3 mSafeSpot{0.0f};  // where earthquakes drop the materials; set at initialize when zero
    glm::vec3 mOffsetForIcons{0.0f, 1.0f, 0.0f};
    resource::Interface<core::Archetype> icon_archetype;
    std::vector<core::ObjectPtr> icons; // one per recipe element
    bool victory_raised = false; // a building wins its round once, however often it reaches the top

private:
    // Replaces the recipe's contents in place (the speech bubble keeps the list's address).
    void set_recipe(Recipe next);
    void apply_look();
    void lower_level();
    void play(const audio::SoundData& sound);
};
