/*
 * Tests the CraftingTable component in scenes built from crafting.json. The tests cover which
 * owners a table recognises, which materials it takes, what happens when a recipe is complete, how
 * recipe icons are laid out, how missing data is refused and how a table writes itself back to
 * JSON. Tables are built from JSON text by add_table. Materials are spawned with an optional last
 * holder that stands for the player who threw them. ItemCrafted events go to the fixture's crafted
 * log.
 */
#include "materials_scene.h"

#include "items/bomb.h"
#include "materials/crafting_table.h"
#include "materials/item_crafted.h"
#include "materials/orbital.h"
#include "materials/recipe_element_render_control.h"

#include <corvane/graphics/textured_model.h>
#include <corvane/physics/rigid_body.h>

#include <stdexcept>
#include <string>

namespace test {
namespace {

// Tables owned by named objects; materials are brought by code with the last holder a player
// would leave on them.
class CraftingTableTest : public MaterialsScene {
protected:
    void SetUp() override
    {
        MaterialsScene::SetUp();
        load("crafting.json");
    }

    // A table at the origin, facing +z, owned by the names, working on the types, making the result.
    CraftingTable& add_table(const std::string& owners, const std::string& types, const std::string& result = "Bomb",
                             bool tutorial = false)
    {
        // The owners and types arguments are spliced in as raw JSON arrays and result as a quoted
        // name, so each argument must already be valid JSON. For example, add_table(R"([{"Name":
        // "Player1"}])", R"([{"type": 0}])") gives one recipe with one type-0 slot that makes a
        // Bomb.
        core::GameObject& table = add_object(R"({"name": "Table", "components": [{"type": "TexturedModel"},
            {"type": "CraftingTable", "properties": {"OwnerPlayers": )" + owners + R"(, "Tutorial": )" +
                                             (tutorial ? "true" : "false") + R"(,
            "Recipes": [{"Recipe": {"Elements": )" + types + R"(}, "Result": ")" + result + R"("}]}}]})");
        // The returned reference belongs to the new object's component and must not be used after
        // that object is destroyed.
        return *table.get<CraftingTable>();
    }

    // This returns a pointer to the named object, used as a material's last holder.
    core::ObjectPtr player(std::string_view name) const { return object(name).self(); }

    EventLog<ItemCrafted> crafted;
};

TEST_F(CraftingTableTest, OnlyTheFirstOwnerDecidesTheModel)
{
    struct Case {
        const char* owners;
        const char* model;
    };
    // Only the first listed owner counts. Player3 followed by Player1 keeps the plain model, and
    // Player12 shows that the name must match exactly.
    const Case cases[] = {
        {R"([{"Name": "Player1"}])", "crafting_table_red"},
        {R"([{"Name": "Player2"}])", "crafting_table_red"},
        {R"([{"Name": "Player3"}, {"Name": "Player1"}])", "crafting_table"},
        {R"([{"Name": "Player4"}])", "crafting_table"},
        {R"([{"Name": "Player12"}])", "crafting_table"}, // exactly "Player1" or "Player2"
    };
    for (const Case& c : cases) {
        // A one-slot recipe is used because only the model matters in this test.
        CraftingTable& table = add_table(c.owners, R"([{"type": 0}])");
        EXPECT_EQ(table.owner().get<TexturedModel>()->model().key(), c.model) << c.owners;
        // Each case's table is destroyed and a frame is run, so the next case builds a table under
        // the same name without an earlier one left over.
        table.owner().destroy();
        run_frame();
    }
}

TEST_F(CraftingTableTest, MaterialsAreTakenOnlyFromOwnersThatWereFound)
{
    // Player4 is not in the scene when this table starts, so only Player3 can be found among its
    // owners.
    CraftingTable& table = add_table(R"([{"Name": "Player4"}, {"Name": "Player3"}])", R"([{"type": 0}, {"type": 2}])");
    const Recipe& recipe = table.mRecipes[0].mRecipe;
    const core::ObjectPtr nobodys = spawn_material(MaterialType::wood, {0.0f, 0.0f, 0.0f});
    const core::ObjectPtr strangers = spawn_material(MaterialType::wood, {0.0f, 0.0f, 0.0f}, player("Player1"));
    run_frame();
    // A material nobody held has no holder. An owner that was not found must not count as matching
    // that empty holder.
    EXPECT_FALSE(recipe.mElements[0].delivered) << "an owner not found must not match a material nobody held";
    EXPECT_TRUE(nobodys);
    EXPECT_TRUE(strangers);

    // An owner that appears after the table started is still not recognised.
    add_object(R"({"name": "Player4"})");
    spawn_material(MaterialType::wood, {0.0f, 0.0f, 0.0f}, player("Player4"));
    run_frame();
    EXPECT_FALSE(recipe.mElements[0].delivered);

    const core::ObjectPtr owners = spawn_material(MaterialType::wood, {0.0f, 0.0f, 0.0f}, player("Player3"));
    // Two woods from the owner arrive in the same frame. The recipe has one type-0 slot, so only
    // the first wood is taken.
    const core::ObjectPtr surplus = spawn_material(MaterialType::wood, {0.0f, 0.0f, 0.0f}, player("Player3"));
    run_frame();
    EXPECT_TRUE(recipe.mElements[0].delivered);
    EXPECT_FALSE(owners);
    EXPECT_TRUE(surplus) << "a type the recipe already has stays";
    // The type-2 slot is still open, so nothing is crafted.
    EXPECT_EQ(crafted.count(), 0u);
}

TEST_F(CraftingTableTest, ACompleteRecipeMakesItsItemInFrontAndStartsAgain)
{
    struct Case {
        const char* result;
        bool tutorial;
        float fuse; // 0: not a bomb
    };
    const Case cases[] = {
        {"Bomb", false, 10.0f},
        {"Bomb", true, 20.0f}, // the tutorial doubles the archetype's fuse
        {"Bumper", true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.result) + (c.tutorial ? " in the tutorial" : ""));
        // The single slot is filled by the refined clay spawned below, so one frame completes the
        // recipe.
        CraftingTable& table = add_table(R"([{"Name": "Player1"}])", R"([{"type": 5}])", c.result, c.tutorial);
        // at(0) throws if the table made no icon, instead of reading past the end.
        const core::ObjectPtr first_icon = table.icons.at(0);
        // The crafted log persists across cases, so each case measures the count from its own
        // starting point.
        const std::size_t before = crafted.count();
        spawn_material(MaterialType::refined_clay, {0.0f, 0.0f, 0.0f}, player("Player1"));
        run_frame();
        ASSERT_EQ(crafted.count(), before + 1);
        const core::ObjectPtr item = crafted.events.back().item;
        ASSERT_TRUE(item);
        EXPECT_EQ(crafted.events.back().table, &table);
        // The table is at the origin facing +z, so "in front" is z ≈ 1.5.
        EXPECT_NEAR(item->transform().position.z, 1.5f, 0.2f) << "1.5 in front of the table";
        EXPECT_NEAR(item->get<phy::RigidBody>()->velocity().y, 5.0f, 0.5f) << "the item hops up";
        if (c.fuse > 0.0f) {
            ASSERT_NE(item->get<Bomb>(), nullptr);
            EXPECT_FLOAT_EQ(item->get<Bomb>()->mTimeUntilExplosion, c.fuse);
        } else {
            EXPECT_EQ(item->get<Bomb>(), nullptr);
        }
        EXPECT_FALSE(table.mRecipes[0].mRecipe.mElements[0].delivered);
        EXPECT_FALSE(first_icon) << "the icons are made again";
        ASSERT_EQ(table.icons.size(), 1u);
        EXPECT_TRUE(table.icons[0]);
        // The table and the item are destroyed and a frame is run, so the next case starts without
        // them.
        table.owner().destroy();
        item->destroy();
        run_frame();
    }
}

TEST_F(CraftingTableTest, IconsSitHalfATurnApartWhateverTheirNumber)
{
    CraftingTable& table = add_table(R"([{"Name": "Player1"}])", R"([{"type": 0}, {"type": 1}, {"type": 2}])");
    ASSERT_EQ(table.icons.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const core::ObjectPtr& icon = table.icons[i];
        // 3.1415927f is π, so the angles are 0, π and 2π. The first and third icons share a place,
        // unlike the house's even 2π/4 spread.
        EXPECT_FLOAT_EQ(icon->get<Orbital>()->mAngle, static_cast<float>(i) * 3.1415927f) << "0, pi, 2 pi";
        // Table icons are scaled to 0.5, where the house's icons use 0.3.
        EXPECT_EQ(icon->transform().scale, glm::vec3(0.5f));
        EXPECT_EQ(icon->parent(), &table.owner());
        EXPECT_EQ(icon->get<RecipeElementRenderControl>()->element, &table.mRecipes[0].mRecipe.mElements[i]);
    }
    // An empty element list makes a recipe with no slots, and no icons are made for it.
    CraftingTable& empty = add_table(R"([{"Name": "Player1"}])", "[]");
    EXPECT_TRUE(empty.icons.empty());
}

TEST_F(CraftingTableTest, ATableWithoutRecipesOrOwnersIsRefusedClearly)
{
    try {
        // The table fails while being added, so add_object itself throws and FAIL is never
        // reached.
        add_object(R"({"name": "Bare", "components": [{"type": "CraftingTable",
            "properties": {"OwnerPlayers": [{"Name": "Player1"}]}}]})");
        FAIL() << "a table without recipes started";
    } catch (const std::runtime_error& error) {
        // Only the missing key's name is looked for, so other wording in the message can change
        // freely.
        EXPECT_NE(std::string(error.what()).find("\"Recipes\""), std::string::npos) << error.what();
    }
    try {
        add_object(R"({"name": "Ownerless", "components": [{"type": "CraftingTable",
            "properties": {"Recipes": [{"Recipe": {"Elements": [{"type": 0}]}, "Result": "Bomb"}]}}]})");
        FAIL() << "a table without owners started";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("\"OwnerPlayers\""), std::string::npos) << error.what();
    }
}

TEST_F(CraftingTableTest, RecipesAndOwnersAreWrittenInTheirDataForm)
{
    CraftingTable& table = add_table(R"([{"Name": "Player3"}])", R"([{"type": 4}])");
    Json::Value written;
    table.to_json(written);
    EXPECT_EQ(written["OwnerPlayers"][0]["Name"].asString(), "Player3");
    // Owners are written by name only. The resolved player is left out of the output.
    EXPECT_FALSE(written["OwnerPlayers"][0].isMember("player"));
    EXPECT_EQ(written["Recipes"][0]["Recipe"]["Elements"][0]["type"].asUInt(), 4u);
    EXPECT_EQ(written["Recipes"][0]["Result"].asString(), "Bomb");
    // StarParticleNumber is not set by add_table, so 100 is the value the table writes when none
    // was given.
    EXPECT_EQ(written["StarParticleNumber"].asUInt64(), 100u);
    EXPECT_FALSE(written["Tutorial"].asBool());
}

} // namespace
} // namespace test
