/*
 * Turns materials that touch the table into a crafted item. A collision hands a material to the
 * current recipe only when one of the table's owners last held it and the recipe has an open slot
 * of its type; an accepted material is marked delivered and its object removed. Once every element
 * is delivered, try_craft clears the marks, redraws the icons, spawns the recipe's result in front
 * of the table and announces it with ItemCrafted. initialize must run first: it checks the data,
 * resolves the owners' names to objects and builds the icons.
 */
#include "materials/crafting_table.h"

#include "framework/data_error.h"
#include "framework/particle_burst.h"
#include "framework/resource_lookup.h"
#include "items/bomb.h"
#include "materials/building_material.h"
#include "materials/item_crafted.h"
#include "materials/recipe_icons.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/collision/box_collider.h>
#include <corvane/collision/collision_event.h>
#include <corvane/core/game_object.h>
#include <corvane/event/dispatcher.h>
#include <corvane/event/event_handler.h>
#include <corvane/graphics/textured_model.h>
#include <corvane/physics/rigid_body.h>
#include <corvane/space/space.h>

#include <algorithm>

RTTI_DEFINE_TYPE(CraftingTable, core::Component);
REQUIRE_COMPONENT(CraftingTable, audio::SoundEmitter);
REQUIRE_COMPONENT(CraftingTable, collision::BoxCollider);

PROPERTY_REGISTER(CraftingTable::RecipeWithResult)
{
    using R = CraftingTable::RecipeWithResult;
    property::add_property(R::PROPERTIES, "mRecipe", &R::mRecipe);
    property::add_property(R::PROPERTIES, "mResult", &R::mResult);
}

PROPERTY_REGISTER(CraftingTable::OwnerPlayer)
{
    property::add_property(CraftingTable::OwnerPlayer::PROPERTIES, "mName", &CraftingTable::OwnerPlayer::mName);
}

PROPERTY_REGISTER(CraftingTable)
{
    using T = CraftingTable;
    property::add_property(T::PROPERTIES, "mOwnerPlayers", &T::mOwnerPlayers);
    property::add_property(T::PROPERTIES, "mMaterialRejectSound", &T::mMaterialRejectSound);
    property::add_property(T::PROPERTIES, "mCrossEmitter", &T::mCrossEmitter);
    property::add_property(T::PROPERTIES, "mCrossParticleNumber", &T::mCrossParticleNumber);
    property::add_property(T::PROPERTIES, "mMaterialAcceptSound", &T::mMaterialAcceptSound);
    property::add_property(T::PROPERTIES, "mStarEmitter", &T::mStarEmitter);
    property::add_property(T::PROPERTIES, "mStarParticleNumber", &T::mStarParticleNumber);
    property::add_property(T::PROPERTIES, "mRecipeCompletedSound", &T::mRecipeCompletedSound);
    property::add_property(T::PROPERTIES, "mRecipeCompletedEmitter", &T::mRecipeCompletedEmitter);
    property::add_property(T::PROPERTIES, "mRecipeCompletedParticleNumber", &T::mRecipeCompletedParticleNumber);
    property::add_property(T::PROPERTIES, "mRecipes", &T::mRecipes);
    property::add_property(T::PROPERTIES, "mOffsetForIcons", &T::mOffsetForIcons);
    property::add_property(T::PROPERTIES, "mTutorial", &T::mTutorial);
}

namespace {

// How far in front of the table a crafted item appears, and how fast it hops up.
constexpr float ITEM_DISTANCE = 1.5f;
constexpr float ITEM_HOP_SPEED = 5.0f;

} // namespace

void CraftingTable::initialize()
{
    // The table works on its first recipe and is dressed by its first owner: without either it
    // could do nothing, so such data is refused.
    if (mRecipes.empty())
        throw data_error(*this, "Recipes", "no recipe to work on: it needs at least one entry");
    if (mOwnerPlayers.empty())
        throw data_error(*this, "OwnerPlayers", "no owner to take materials from: it needs at least one entry");
    // Keeps the index valid for the list loaded; the list is not empty here, so size() - 1 cannot
    // wrap.
    current_recipe = std::min(current_recipe, mRecipes.size() - 1);

    owner().event_handler().register_handler(&CraftingTable::on_collision_started, this);
    for (OwnerPlayer& owner_player : mOwnerPlayers)
        owner_player.player = space().find_object(owner_player.mName);
    // Loaded before the icons are built, since rebuild_recipe_icons spawns this archetype.
    icon_archetype = resource::manager::get<core::Archetype>("OrbitalMaterialIcon");
    rebuild_recipe_icons();
    choose_model();
}

bool CraftingTable::has_recipe() const
{
    return current_recipe < mRecipes.size();
}

Recipe& CraftingTable::current()
{
    // Callers check has_recipe first; the index is not checked here.
    return mRecipes[current_recipe].mRecipe;
}

bool CraftingTable::brought_by_owner(const core::ObjectPtr& last_holder) const
{
    // An owner that was never found is an empty handle, which must not match a material that
    // nobody ever held (its last holder is empty too).
    return std::any_of(mOwnerPlayers.begin(), mOwnerPlayers.end(), [&](const OwnerPlayer& owner_player) {
        return owner_player.player && owner_player.player == last_holder;
    });
}

void CraftingTable::on_collision_started(const collision::CollisionStarted& event)
{
    // The other party's handle may already be empty; such a collision is ignored.
    core::GameObject* other_object = event.other_object().get();
    if (!other_object)
        return;
    core::GameObject& other = *other_object;
    auto* material = other.get<BuildingMaterial>();
    if (!material || !has_recipe())
        return;

    // Read before the object is destroyed below, so the effects appear where the material was.
    const glm::vec3 where = other.transform().position;
    Recipe::RecipeElement* slot =
        brought_by_owner(material->last_holder) ? current().find_open(material->mMaterialType) : nullptr;
    // A rejected material is left where it lies, with its recipe slot still open.
    if (!slot) {
        spawn_particle_burst(space(), where, mCrossEmitter, mCrossParticleNumber);
        play(mMaterialRejectSound);
        return;
    }

    slot->delivered = true;
    other.destroy();
    spawn_particle_burst(space(), where, mStarEmitter, mStarParticleNumber);
    play(mMaterialAcceptSound);

    const core::ObjectPtr item = try_craft();
    if (!item)
        return;
    // The completion effect plays at the table, not at the item; the item then gets an upward push
    // if it has a rigid body.
    play_completion(owner().transform().position, mRecipeCompletedEmitter, mRecipeCompletedParticleNumber);
    play(mRecipeCompletedSound);
    if (auto* body = item->get<phy::RigidBody>())
        body->velocity().y += ITEM_HOP_SPEED;
}

core::ObjectPtr CraftingTable::try_craft()
{
    if (!has_recipe())
        return nullptr;
    Recipe& recipe = current();
    if (!recipe.is_complete())
        return nullptr;
    // Clearing the marks makes the same recipe take a fresh set of materials; the icons are
    // rebuilt so none shows as delivered.
    for (Recipe::RecipeElement& element : recipe.mElements)
        element.delivered = false;
    rebuild_recipe_icons();

    const math::Transform& local = owner().transform();
    // Example: a table at the origin facing +z puts the item at (0, 0, 1.5).
    const glm::vec3 where = local.position + ITEM_DISTANCE * local.forward();
    const core::ObjectPtr item = space().add_object_from_archetype(mRecipes[current_recipe].mResult, where);
    // By this point the recipe has already been cleared.
    if (!item)
        return nullptr;
    if (mTutorial)
        if (auto* bomb = item->get<Bomb>())
            bomb->mTimeUntilExplosion *= 2.0f;
    // The fuse is changed before the event, so listeners see the tutorial value.
    event::dispatcher::dispatch(ItemCrafted(item, this));
    return item;
}

void CraftingTable::rebuild_recipe_icons()
{
    // Old icons are removed first, so repeated calls never stack them; without a recipe the table
    // shows none.
    destroy_recipe_icons(icons);
    if (!has_recipe())
        return;
    RecipeIconLayout layout;
    layout.offset = mOffsetForIcons;
    layout.scale = 0.5f;
    // Half a turn per icon whatever their number: two icons sit opposite each other.
    layout.angle_step = 3.1415927f;
    icons = make_recipe_icons(owner(), icon_archetype, current().mElements, layout);
}

void CraftingTable::choose_model()
{
    auto* model = owner().get<TexturedModel>();
    if (!model)
        return;
    // Only the first owner decides: owners Player3 then Player1 give the plain model.
    const std::string& first = mOwnerPlayers.front().mName;
    const bool red = first == "Player1" || first == "Player2";
    model->model() = resource::manager::get<Model>(red ? "crafting_table_red" : "crafting_table");
}

void CraftingTable::play_completion(const glm::vec3& position, resource::Interface<core::Archetype> emitter,
                                    std::size_t count)
{
    spawn_particle_burst(space(), position, emitter, count);
}

void CraftingTable::play(const audio::SoundData& sound)
{
    // Silent if the object has no SoundEmitter, although the type requires one.
    if (auto* emitter = owner().get<audio::SoundEmitter>())
        emitter->play(sound);
}
