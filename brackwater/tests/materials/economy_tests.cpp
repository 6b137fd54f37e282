/*
 * Runs end-to-end tests in economy.json, with Player1 driven by simulated key input. The player
 * picks material at a generator and throws it into the red house or into the red crafting table.
 * The house climbs to victory and is lowered by bombs and explosions. SetUp runs two frames so the
 * scene is running before each test starts. The helpers count refined and delivered slots, and
 * complete a house recipe by spawning one material for each open slot.
 */
#include "materials_scene.h"

#include "items/bomb.h"
#include "items/explosion.h"
#include "materials/building.h"
#include "materials/crafting_table.h"
#include "materials/item_crafted.h"
#include "materials/material_generated.h"
#include "materials/victory.h"
#include "player/player_pick_throw.h"
#include "player/player_properties.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/event/dispatcher.h>
#include <corvane/graphics/textured_model.h>
#include <corvane/input/testing.h>
#include <corvane/physics/rigid_body.h>

#include <algorithm>

namespace test {
namespace {

// A player, a wood generator, the red team's house and a crafting table that makes bombs.
class EconomyTest : public MaterialsScene {
protected:
    void SetUp() override
    {
        MaterialsScene::SetUp();
        load("economy.json");
        house = &component<Building>("RedHouse");
        properties = &component<PlayerProperties>("Player1");
        // The pick sensor is a child object of the player named "picksensor". Throws and carried
        // objects are read through it.
        sensor = object("Player1").find_child_by_name("picksensor")->get<Player_Pick_Throw>();
        run_frames(2);
    }

    glm::vec3 house_position() const { return house->owner().transform().position; }

    std::size_t refined_slots() const
    {
        // A slot counts as refined when its type value is 3 or more.
        return static_cast<std::size_t>(std::count_if(house->recipe.mElements.begin(), house->recipe.mElements.end(),
                                                      [](const auto& e) { return e.type.value >= 3; }));
    }
    std::size_t delivered_slots() const
    {
        return static_cast<std::size_t>(std::count_if(house->recipe.mElements.begin(), house->recipe.mElements.end(),
                                                      [](const auto& e) { return e.delivered; }));
    }

    // Brings every open slot's material into the house at once; the house rises on the
    // update after the deliveries.
    void complete_house_recipe()
    {
        // Delivered slots are skipped, so every spawned material matches an open slot and none is
        // refused.
        for (const auto& element : house->recipe.mElements)
            if (!element.delivered)
                spawn_material(element.type, house_position());
        // Two frames are needed: one to take the deliveries and one for the house to rise.
        run_frames(2);
    }

    // The player presses the action button at the generator and gets a material in hand.
    core::ObjectPtr pick_at_generator()
    {
        input::testing::tap_key(Key::SPACE);
        // frames_until reports how many frames the wait took, up to 10. EXPECT_LE records a slow
        // pick without aborting the test.
        EXPECT_LE(frames_until([&] { return properties->carrying; }, 10), 10u);
        run_frame(); // the button comes up again before the next press
        // If the pick failed, this returns an empty pointer, and the callers' ASSERT_TRUE stops
        // the test.
        return sensor->carried_object();
    }

    Building* house = nullptr;
    PlayerProperties* properties = nullptr;
    Player_Pick_Throw* sensor = nullptr;
    EventLog<Victory> victories;
    EventLog<MaterialGenerated> generated;
};

TEST_F(EconomyTest, APlayerCarriesWoodFromTheGeneratorIntoTheHouseAndTheHouseRisesToVictory)
{
    ASSERT_EQ(house->level, 0);
    ASSERT_EQ(house->icons.size(), 4u);

    const core::ObjectPtr wood = pick_at_generator();
    ASSERT_TRUE(wood);
    ASSERT_EQ(generated.count(), 1u);
    // The MaterialGenerated event names the same object the player ended up holding.
    EXPECT_EQ(generated.events[0].material, wood);
    EXPECT_EQ(generated.events[0].type, MaterialType::wood);
    const auto& material = *wood->get<BuildingMaterial>();
    EXPECT_TRUE(material.held);
    EXPECT_EQ(material.last_holder, object("Player1").self());

    // Thrown forward over the generator into the house.
    input::testing::tap_key(Key::SPACE);
    // The throw has up to 120 frames to land. The first wood fills slot 0, not slot 3.
    ASSERT_LE(frames_until([&] { return delivered_slots() == 1; }, 120), 120u);
    EXPECT_TRUE(house->recipe.mElements[0].delivered) << "the first wood slot of wood, stone, clay, wood";
    run_frame();
    EXPECT_FALSE(wood) << "a delivered material is used up";
    EXPECT_FALSE(properties->carrying);
    EXPECT_EQ(house->level, 0);

    for (int level = 1; level <= 4; ++level) {
        complete_house_recipe();
        ASSERT_EQ(house->level, level);
        EXPECT_EQ(refined_slots(), static_cast<std::size_t>(level)) << "one more refined slot per level";
        EXPECT_EQ(delivered_slots(), 0u);
        // Each level adds 0.1 to the model's red. At level 3 the house has three refined slots and
        // a red of 0.3.
        EXPECT_FLOAT_EQ(house->owner().get<TexturedModel>()->color().r, 0.1f * static_cast<float>(level));
        EXPECT_EQ(victories.count(), 0u);
    }
    // The fifth completed recipe brings the house from 4 to MAX_LEVEL and raises the only Victory.
    complete_house_recipe();
    EXPECT_EQ(house->level, Building::MAX_LEVEL);
    ASSERT_EQ(victories.count(), 1u);
    EXPECT_EQ(victories.events[0].team, Team::red);

    // Nothing pauses this space: the house stays at its last level until a bomb lowers it, and
    // climbing back wins nothing more.
    run_frames(30);
    EXPECT_EQ(house->level, Building::MAX_LEVEL);
    spawn("Bomb", house_position());
    run_frames(2);
    EXPECT_EQ(house->level, Building::MAX_LEVEL - 1);
    // Climbing back to the top after the bomb raises no second Victory.
    complete_house_recipe();
    EXPECT_EQ(house->level, Building::MAX_LEVEL);
    EXPECT_EQ(victories.count(), 1u);
}

TEST_F(EconomyTest, BombsAndNearExplosionsLowerTheHouseButNeverBelowZero)
{
    complete_house_recipe();
    complete_house_recipe();
    ASSERT_EQ(house->level, 2);
    // Slot 0 is marked delivered, so it can be seen that the bomb's fresh recipe discards it.
    house->recipe.mElements[0].delivered = true;

    const core::ObjectPtr bomb = spawn("Bomb", house_position());
    run_frames(2);
    EXPECT_EQ(house->level, 1);
    EXPECT_FALSE(bomb) << "the bomb that touched the house is used up";
    EXPECT_EQ(delivered_slots(), 0u) << "a fresh recipe: what was delivered is lost";
    EXPECT_EQ(refined_slots(), 1u);

    // An explosion within 0.5 x 3 + 5 of the house's centre.
    const core::ObjectPtr near = spawn("Bomb", {11.0f, 1.0f, 4.0f});
    // The fuse is cut to 0.1 s, so the bomb goes off within the 30-frame wait.
    near->get<Bomb>()->mTimeUntilExplosion = 0.1f;
    ASSERT_LE(frames_until([&] { return house->level == 0; }, 30), 30u);

    // A bomb at level 0 leaves the level at 0 but still deals a fresh level-0 recipe with no
    // refined slots.
    spawn("Bomb", house_position());
    run_frames(2);
    EXPECT_EQ(house->level, 0);
    EXPECT_EQ(house->recipe.mElements.size(), 4u);
    EXPECT_EQ(refined_slots(), 0u);
}

TEST_F(EconomyTest, TheCraftingTableTakesOnlyItsOwnersMaterialsAndMakesABomb)
{
    auto& table = component<CraftingTable>("RedTable");
    // A local log is enough here because crafting happens only inside this test.
    EventLog<ItemCrafted> crafted;
    const Recipe& recipe = table.mRecipes[0].mRecipe;

    // Player1 turns from the generator toward its table and throws the wood in.
    const core::ObjectPtr wood = pick_at_generator();
    ASSERT_TRUE(wood);
    input::testing::press_key(Key::D);
    // Holding D turns the player until it faces almost straight along -x, toward the table, for up
    // to 180 frames.
    ASSERT_LE(frames_until([&] { return object("Player1").transform().forward().x < -0.99f; }, 180), 180u);
    input::testing::release_key(Key::D);
    input::testing::tap_key(Key::SPACE);
    ASSERT_LE(frames_until([&] { return recipe.mElements[0].delivered; }, 120), 120u);
    EXPECT_EQ(crafted.count(), 0u);

    // Stone from a player who does not own the table, and stone nobody held, stay refused.
    const glm::vec3 at_table = table.owner().transform().position;
    // Both stones are at the table: one held last by Player2, who does not own it, and one never
    // held.
    const core::ObjectPtr foreign = spawn_material(MaterialType::stone, at_table, object("Player2").self());
    const core::ObjectPtr unheld = spawn_material(MaterialType::stone, at_table);
    run_frames(2);
    EXPECT_TRUE(foreign);
    EXPECT_TRUE(unheld);
    EXPECT_FALSE(recipe.mElements[1].delivered);
    // The refused stones are destroyed and a frame is run, so they cannot interfere with the
    // owner's stone that follows.
    foreign->destroy();
    unheld->destroy();
    run_frame();

    // Stone from the owner fills the last open slot. The recipe is complete within one frame.
    spawn_material(MaterialType::stone, at_table, object("Player1").self());
    run_frame();
    ASSERT_EQ(crafted.count(), 1u);
    const core::ObjectPtr item = crafted.events[0].item;
    ASSERT_TRUE(item);
    EXPECT_EQ(crafted.events[0].table, &table);
    ASSERT_NE(item->get<Bomb>(), nullptr);
    EXPECT_FLOAT_EQ(item->get<Bomb>()->mTimeUntilExplosion, 10.0f) << "the archetype's fuse outside the tutorial";
    EXPECT_EQ(item->tag(), 8);
    EXPECT_FALSE(recipe.mElements[0].delivered) << "the same recipe is asked for again";
    EXPECT_FALSE(recipe.mElements[1].delivered);
}

} // namespace
} // namespace test
