#pragma once

#include "framework/registration.h"
#include "framework/resource_types.h"
#include "materials/recipe.h"

#include <corvane/audio/sound_data.h>
#include <corvane/core/object_ptr.h>

#include <glm/vec3.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace collision {
class CollisionStarted;
}

// A table that belongs to named players: it takes fitting materials only from its owners and,
// when its recipe is complete, makes the recipe's item in front of itself.
class CraftingTable : public core::Component {
    RTTI_DECLARE_TYPE(CraftingTable)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // A recipe and the archetype of the item it makes.
    struct RecipeWithResult : property::Serializable {
        PROPERTY_DECLARE_SERIALIZABLE()

    public:
        Recipe mRecipe;
        resource::Interface<core::Archetype> mResult;
    };

    // A player the table accepts materials from.
    struct OwnerPlayer : property::Serializable {
        PROPERTY_DECLARE_SERIALIZABLE()

    public:
        core::ObjectPtr player; // found by name at initialize; not serialised
        std::string mName;      // such as "Player1"
    };

    // Refuses a table without a recipe or without an owner.
    void initialize() override;
    void update() override {}

    // Makes the item when the current recipe is complete; an empty handle otherwise.
    core::ObjectPtr try_craft();
    void on_collision_started(const collision::CollisionStarted& event);
    void rebuild_recipe_icons();
    void choose_model();
    void play_completion(const glm::vec3& position, resource::Interface<core::Archetype> emitter, std::size_t count);

    glm::vec3 mOffsetForIcons{0.0f, 1.0f, 0.0f};
    audio::SoundData mMaterialRejectSound;
    resource::Interface<core::Archetype> mCrossEmitter;
    std::size_t mCrossParticleNumber = 1;
    audio::SoundData mMaterialAcceptSound;
    resource::Interface<core::Archetype> mStarEmitter;
    std::size_t mStarParticleNumber = 100;
    audio::SoundData mRecipeCompletedSound;
    resource::Interface<core::Archetype> mRecipeCompletedEmitter;
    std::size_t mRecipeCompletedParticleNumber = 10;
    std::vector<RecipeWithResult> mRecipes;
    std::size_t current_recipe = 0; // nothing changes it: the table works on the first recipe
    std::vector<OwnerPlayer> mOwnerPlayers;
    resource::Interface<core::Archetype> icon_archetype;
    std::vector<core::ObjectPtr> icons;
    bool mTutorial = false; // in the tutorial the table doubles the fuse of the bombs it makes

private:
    // False only when the list was emptied after initialize (in the editor).
    bool has_recipe() const;
    Recipe& current();
    // True when the material's last holder is one of the owners found at initialize.
    bool brought_by_owner(const core::ObjectPtr& last_holder) const;
    void play(const audio::SoundData& sound);
};
