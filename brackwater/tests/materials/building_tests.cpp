/*
 * Tests the Building component on the RedHouse loaded from house.json. The tests cover how bombs
 * and explosions lower its level, how delivered materials fill recipe slots, how completed recipes
 * raise it to a single Victory, how its JSON data is checked, and how its orbiting icons follow
 * the recipe. Each test drives the house either by dispatching events or setting fields directly,
 * or by spawning objects and running frames. It then reads the level, the recipe slots, the last
 * sound, the named effect objects and the Victory log.
 */
#include "materials_scene.h"

#include "items/explosion.h"
#include "materials/building.h"
#include "materials/level_up_timer.h"
#include "materials/orbital.h"
#include "materials/recipe_element_render_control.h"
#include "materials/victory.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/event/dispatcher.h>
#include <corvane/graphics/speech_bubbler.h>
#include <corvane/graphics/textured_model.h>

#include <json/json.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace test {
namespace {

// SetUp must assign house before emitter, because the emitter is found on the house's owner. The
// victories log collects every Victory raised while the test runs.
class BuildingTest : public MaterialsScene {
protected:
    void SetUp() override
    {
        MaterialsScene::SetUp();
        load("house.json");
        house = &component<Building>("RedHouse");
        emitter = house->owner().get<audio::SoundEmitter>();
    }

    glm::vec3 house_position() const { return house->owner().transform().position; }
    std::string last_sound() const
    {
        // With no sound played yet this returns an empty string rather than calling back() on an
        // empty history, so a sound check fails cleanly.
        return emitter->history().empty() ? std::string() : emitter->history().back().sound.key();
    }
    std::size_t objects_named(std::string_view name) const
    {
        std::size_t count = 0;
        // The bool adds 0 or 1, so only objects with exactly this name that are not already being
        // destroyed are counted. An effect that is on its way out does not inflate the count.
        for (const auto& object : space().objects())
            count += object->name() == name && !object->is_destroying();
        return count;
    }

    // These raw pointers point into the scene and are only valid while the fixture's space keeps
    // those objects.
    Building* house = nullptr;
    audio::SoundEmitter* emitter = nullptr;
    EventLog<Victory> victories;
};

// Each case resets the level to 2, so a lowering shows as 1 and no lowering leaves 2. The test
// does not depend on the order of the cases.
TEST_F(BuildingTest, AnExplosionLowersTheHouseOnlyWhenCloserThanHalfItsWidthPlusTheRadius)
{
    struct Case {
        glm::vec3 offset; // of the explosion from the house's centre
        float radius;
        bool lowers;
    };
    // The house is 3 wide: the reach is 1.5 plus the radius, in three dimensions.
    const Case cases[] = {
        {{6.5f, 0.0f, 0.0f}, 5.0f, false}, // exactly at the reach
        {{6.49f, 0.0f, 0.0f}, 5.0f, true},
        {{0.0f, 0.0f, -6.49f}, 5.0f, true},
        {{0.0f, 6.49f, 0.0f}, 5.0f, true}, // height counts
        {{4.0f, 4.0f, 3.0f}, 5.0f, true},  // 6.40 away
        {{4.0f, 4.0f, 4.0f}, 5.0f, false}, // 6.93 away
        {{1.5f, 0.0f, 0.0f}, 0.0f, false}, // a radius of 0 reaches only inside half the width
        {{1.4f, 0.0f, 0.0f}, 0.0f, true},
    };
    for (const Case& c : cases) {
        house->level = 2;
        // The level is checked right after dispatch with no frame run, so the building must react
        // while the Explosion is being dispatched. At (4, 4, 3) the distance is sqrt(41) ≈ 6.40 <
        // 6.5 and the house is lowered. At exactly 6.5 it is not, so the comparison is strict.
        event::dispatcher::dispatch(Explosion(house_position() + c.offset, 40.0f, c.radius, nullptr));
        // The streamed offset and radius name the failing case, since every case runs in one test.
        EXPECT_EQ(house->level, c.lowers ? 1 : 2)
            << "offset " << c.offset.x << ", " << c.offset.y << ", " << c.offset.z << ", radius " << c.radius;
    }
}

TEST_F(BuildingTest, ABombAtLevelZeroIsUsedUpAndReplacesTheRecipeWithTheLevelDownEffects)
{
    // Every slot except slot 3 is marked delivered, so the reset to an undelivered recipe after
    // the bomb can be seen.
    for (auto& element : house->recipe.mElements)
        element.delivered = true;
    house->recipe.mElements[3].delivered = false;
    const core::ObjectPtr bomb = spawn("Bomb", house_position());
    // One frame is enough for the bomb at the house centre to be handled. The level stays at 0
    // instead of going negative.
    run_frame();
    EXPECT_EQ(house->level, 0);
    // A false ObjectPtr here means the bomb's object no longer exists, so the bomb was used up.
    EXPECT_FALSE(bomb);
    ASSERT_EQ(house->recipe.mElements.size(), 4u);
    for (const auto& element : house->recipe.mElements)
        EXPECT_FALSE(element.delivered);
    EXPECT_EQ(last_sound(), "LevelDown");
    // Exactly one LevelDownBurst proves that a single bomb produces a single effect.
    EXPECT_EQ(objects_named("LevelDownBurst"), 1u);
    EXPECT_EQ(victories.count(), 0u);
}

TEST_F(BuildingTest, EachMaterialFillsTheFirstOpenSlotOfItsTypeAndASurplusIsRefused)
{
    // Level 0 asks for wood, stone, clay, wood.
    const core::ObjectPtr first = spawn_material(MaterialType::wood, house_position());
    // Level 0 asks for wood, stone, clay, wood. The first wood goes to slot 0, and slot 3, also
    // wood, stays open.
    run_frame();
    EXPECT_TRUE(house->recipe.mElements[0].delivered);
    EXPECT_FALSE(house->recipe.mElements[3].delivered);
    EXPECT_FALSE(first);
    EXPECT_EQ(last_sound(), "MaterialAccept");
    EXPECT_EQ(objects_named("MaterialStars"), 1u);

    // With slot 0 taken, the second wood fills slot 3, the next open wood slot.
    spawn_material(MaterialType::wood, house_position());
    run_frame();
    EXPECT_TRUE(house->recipe.mElements[3].delivered);

    // Both wood slots are now full and slot 1 wants plain stone. Both materials should therefore
    // be refused in the same frame.
    const core::ObjectPtr third = spawn_material(MaterialType::wood, house_position());
    const core::ObjectPtr refined = spawn_material(MaterialType::refined_stone, house_position());
    run_frame();
    EXPECT_TRUE(third) << "a refused material stays where it is";
    EXPECT_TRUE(refined);
    EXPECT_FALSE(house->recipe.mElements[1].delivered) << "refined stone is not stone";
    EXPECT_EQ(last_sound(), "MaterialReject");
    // Two MaterialCross objects, one per refused material, show that each refusal plays its own
    // effect.
    EXPECT_EQ(objects_named("MaterialCross"), 2u);

    // Objects that are neither materials nor bombs change nothing.
    add_object(R"({"name": "Crate", "tag": 3, "transform": {"position": [8, 3, 0]},
        "components": [{"type": "BoxCollider"}]})");
    // The crate has a collider at (8, 3, 0) but is neither a material nor a bomb. The level and
    // slot 0 must be unchanged.
    run_frame();
    EXPECT_EQ(house->level, 0);
    EXPECT_TRUE(house->recipe.mElements[0].delivered);
}

TEST_F(BuildingTest, EmptyRecipesRiseOneLevelAFrameToASingleVictory)
{
    // With a recipe size of 0, every recipe drawn has no slots, so it is complete as soon as it
    // exists.
    house->mRecipeSize = 0;
    // After this direct call each frame raises the level by one, as the loop below checks frame by
    // frame.
    house->apply_level_up(nullptr, 0, {});
    for (int level = 1; level <= 5; ++level) {
        run_frame();
        EXPECT_EQ(house->level, level);
    }
    // Twenty extra frames give a capped climb the chance to overshoot. The level must stay at
    // MAX_LEVEL and only one Victory may be raised.
    run_frames(20);
    EXPECT_EQ(house->level, Building::MAX_LEVEL) << "never past the last level";
    ASSERT_EQ(victories.count(), 1u);
    EXPECT_EQ(victories.events[0].team, Team::red);

    // Calling level_up and show_next_level by hand at the top must change neither the level nor
    // the victory count.
    house->level_up();
    house->show_next_level();
    EXPECT_EQ(house->level, Building::MAX_LEVEL);
    EXPECT_EQ(victories.count(), 1u);
}

// The last level is no shelter: a bomb or an explosion lowers it like any other, and the
// building that climbs back wins nothing more, its victory already raised.
TEST_F(BuildingTest, TheLastLevelIsLoweredByBombsAndExplosionsAndWinsOnce)
{
    struct Case {
        const char* what;
        // The explosion case returns an empty ObjectPtr, so the "used up" check holds trivially
        // for it.
        std::function<core::ObjectPtr()> strike; // the bomb that should be used up, if any
    };
    const Case cases[] = {
        {"a bomb", [&] { return spawn("Bomb", house_position()); }},
        {"an explosion",
         [&] {
             // The explosion is at the house centre with radius 1, well inside the reach of 1.5 +
             // 1.
             event::dispatcher::dispatch(Explosion(house_position(), 40.0f, 1.0f, nullptr));
             return core::ObjectPtr();
         }},
    };
    // Every slot is marked delivered and one frame is run, so the building sees a complete recipe.
    const auto complete_recipe = [&] {
        for (auto& element : house->recipe.mElements)
            element.delivered = true;
        run_frame();
    };
    // Starting one level below the top, a single completed recipe reaches MAX_LEVEL and raises the
    // one Victory.
    house->level = Building::MAX_LEVEL - 1;
    complete_recipe();
    ASSERT_EQ(house->level, Building::MAX_LEVEL);
    ASSERT_EQ(victories.count(), 1u);

    // Both cases run in turn on the same house. Each one ends by climbing back to MAX_LEVEL, so
    // the next case also starts at the top.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const core::ObjectPtr bomb = c.strike();
        run_frame();
        EXPECT_EQ(house->level, Building::MAX_LEVEL - 1);
        EXPECT_FALSE(bomb) << "used up";
        ASSERT_EQ(house->recipe.mElements.size(), 4u);
        for (const auto& element : house->recipe.mElements)
            EXPECT_GE(element.type.value, std::uint32_t{MaterialType::refined_wood}) << "a level-4 recipe";
        EXPECT_EQ(last_sound(), "LevelDown");

        complete_recipe();
        EXPECT_EQ(house->level, Building::MAX_LEVEL);
        EXPECT_EQ(victories.count(), 1u) << "one victory per round";
    }
}

TEST_F(BuildingTest, DataBeyondTheRecipeAndLevelTablesIsRefusedClearly)
{
    // This Building stands alone and is not in the scene, so from_json is tested without
    // initialisation.
    Building building;
    Json::Value data;
    data["RecipeSize"] = 5;
    try {
        building.from_json(data);
        FAIL() << "a recipe size of 5 was read";
    } catch (const std::exception& error) {
        // The exception text is compared in full, so any change to the wording must be made here
        // too.
        EXPECT_STREQ(error.what(), "\"RecipeSize\": 5 is more than the 4 slots a recipe has");
    }
    // The recipe size is set back to a valid 4, so only the seven ModelsPerLevel entries can cause
    // the throw.
    data["RecipeSize"] = 4;
    for (int i = 0; i < 7; ++i)
        data["ModelsPerLevel"].append(Json::Value(Json::objectValue));
    EXPECT_THROW(building.from_json(data), std::exception) << "seven looks for six levels";

    Json::Value fits;
    std::istringstream text(R"({"RecipeSize": 2, "ModelsPerLevel": [null, null, null, null, null, {"2": [0.5, 0.5, 0.5, 1]}]})");
    // Passing nullptr for the error string means a parse failure shows only as a false return.
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), text, &fits, nullptr));
    building.from_json(fits);
    EXPECT_EQ(building.mRecipeSize, 2u);
    // The object given at index 5 sets the colour read through std::get<2> to r = 0.5.
    EXPECT_FLOAT_EQ(std::get<2>(building.mModelsPerLevel[5]).r, 0.5f);
    // A null entry is still counted by position. Index 0 keeps its default red of 1.0, and index 5
    // still lands on level 5.
    EXPECT_FLOAT_EQ(std::get<2>(building.mModelsPerLevel[0]).r, 1.0f) << "null entries keep their slot";
}

TEST_F(BuildingTest, InitializeFillsTheSafeSpotTheBubbleAndFourOrbitingIcons)
{
    EXPECT_EQ(house->mSafeSpot, glm::vec3(8.0f, 3.0f, -3.0f)) << "lowered in z by the house's scale";
    // The SpeechBubbler holds the address of the recipe's element vector, so it sees deliveries
    // without being told about them.
    EXPECT_EQ(house->owner().get<SpeechBubbler>()->recipe, &house->recipe.mElements);

    ASSERT_EQ(house->icons.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const core::ObjectPtr& icon = house->icons[i];
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->parent(), &house->owner());
        EXPECT_EQ(icon->transform().scale, glm::vec3(0.3f));
        // 6.2831855f is 2π in float, so the four icons sit at 0, π/2, π and 3π/2.
        EXPECT_NEAR(icon->get<Orbital>()->mAngle, static_cast<float>(i) * 6.2831855f / 4.0f, 1e-6f);
        // Each icon is bound to its slot by address. A new recipe must therefore bring new icons,
        // as checked at the end of this test.
        EXPECT_EQ(icon->get<RecipeElementRenderControl>()->element, &house->recipe.mElements[i]);
        EXPECT_EQ(icon->get<Orbital>()->centre, glm::vec3(0.0f, 1.0f, 0.0f)) << "the icon offset";
    }

    // A delivered slot's icon hides on the next frame; a new recipe brings new icons.
    const core::ObjectPtr first_icon = house->icons[0];
    house->recipe.mElements[0].delivered = true;
    run_frame();
    EXPECT_FALSE(first_icon->get<TexturedModel>()->is_visible());
    EXPECT_TRUE(house->icons[1]->get<TexturedModel>()->is_visible());
    // Slot 1 is the stone of the level-0 recipe and stays visible with the Raw_Rock model.
    EXPECT_EQ(house->icons[1]->get<TexturedModel>()->model().key(), "Raw_Rock");

    for (auto& element : house->recipe.mElements)
        element.delivered = true;
    // Two frames are run before the checks, enough for the rise to level 1 and for the old icons
    // to go.
    run_frames(2);
    EXPECT_EQ(house->level, 1);
    EXPECT_FALSE(first_icon) << "old icons go with their recipe";
    ASSERT_EQ(house->icons.size(), 4u);
    EXPECT_EQ(house->icons[0]->get<RecipeElementRenderControl>()->element, &house->recipe.mElements[0]);
}

TEST_F(BuildingTest, ALevelUpTimerShowsEveryLevelAndStartsAgainWithoutAVictory)
{
    auto& timer = *house->owner().add<LevelUpTimer>();
    // A period of 0 makes the timer act on every frame, so each frame shows the next level.
    timer.mPeriod = 0.0f;
    const Recipe::RecipeElement* level_zero_slot = &house->recipe.mElements[0];
    const MaterialType first_type = level_zero_slot->type;
    std::vector<int> levels;
    for (int frame = 0; frame < 8; ++frame) {
        run_frame();
        levels.push_back(house->level);
    }
    // After level 5 the timer goes back to 0 and keeps climbing. Passing the top this way raises
    // no Victory.
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 4, 5, 0, 1, 2}));
    EXPECT_EQ(victories.count(), 0u);
    EXPECT_EQ(house->recipe.mElements[0].type, first_type) << "back at 0 the recipe is drawn for level 0";
    // After eight frames the level is 2, and the model's red of 0.2 matches 0.1 per level.
    EXPECT_FLOAT_EQ(house->owner().get<TexturedModel>()->color().r, 0.2f) << "the look of level 2";
}

} // namespace
} // namespace test
