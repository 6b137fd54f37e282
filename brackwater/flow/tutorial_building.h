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
struct TutorialBegin;

// The small house of the tutorial: fixed recipes, put back to level 0 when the tutorial
// begins, raised to level 1 by a bomb, two materials a level, finished at level 3. It raises
// the tutorial house events that the sign boards and arrows follow.
class TutorialBuilding : public core::Component {
    RTTI_DECLARE_TYPE(TutorialBuilding)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // The finished level; the house never rises past it.
    static constexpr int FINISHED_LEVEL = 3;
    // Levels above this one ask for nothing.
    static constexpr int LAST_RECIPE_LEVEL = 2;
    static constexpr float ICON_ANGLE_STEP = 1.5707964f; // a quarter turn between icons
    using LevelLook = std::tuple<resource::Interface<Model>, resource::Interface<Texture2D>, math::Color>;

    // Level 1 asks for wood and refined clay; any other level for refined stone and refined wood.
    static Recipe tutorial_recipe(int level);

    void initialize() override;
    void update() override {}

    void apply_model();
    void rebuild_icons();
    void level_up(resource::Interface<core::Archetype> emitter, std::size_t count, const audio::SoundData& sound);
    void level_down(resource::Interface<core::Archetype> emitter, std::size_t count, const audio::SoundList& sounds);
    void finish();
    void on_bombed();

    void on_collision_started(const collision::CollisionStarted& event);
    void on_tutorial_begin(const TutorialBegin& event);

    Team mMyPlayer = Team::red; // the house takes any player's materials; it does not read this
    std::array<LevelLook, FINISHED_LEVEL + 1> mModelsPerLevel{};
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
    glm::vec3 mOffsetForIcons{0.0f, 1.0f, 0.0f};

    int level = 0; // 0 to FINISHED_LEVEL
    Recipe recipe;
    resource::Interface<core::Archetype> icon_archetype;
    std::vector<core::ObjectPtr> icons; // one per recipe element

private:
    // Draws the recipe of the current level (the icons of the old one are let go first).
    void set_level_recipe();
    void play(const audio::SoundData& sound);
    // The new recipe's icons of a level change, then the level-up event.
    void show_level_change();
};
