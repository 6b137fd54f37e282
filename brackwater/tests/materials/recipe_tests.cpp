/*
 * Tests Recipe without a scene: its random drawing of elements for a level and a count, and which
 * types it may draw. It also covers take_delivered, is_complete, find_open and the JSON round
 * trip. The drawing tests reseed the shared generator through random::seed before each draw, so
 * each result depends only on the seed. recipe_of builds fixed recipes by writing mElements
 * directly.
 */
#include "materials/recipe.h"

#include <corvane/random/random.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <vector>

namespace {

// Type values of 3 and above count as refined, the same split under which the raw-and-refined test
// finds raw values 0 to 2 and refined values 3 to 5.
std::size_t refined_slots(const Recipe& recipe)
{
    return static_cast<std::size_t>(std::count_if(recipe.mElements.begin(), recipe.mElements.end(),
                                                  [](const auto& e) { return e.type.value >= 3; }));
}

// Many seeds per case: the drawing is random, the rules are not.
TEST(RecipeDrawing, EachLevelAndSizeKeepsItsRules)
{
    struct Case {
        int level;
        std::size_t count;
        std::size_t size;         // elements kept
        std::size_t min_refined;  // over every seed
        std::size_t max_refined;
    };
    // A level asks for that many refined slots out of four, so level 2 with count 4 always gives
    // 2. With count 3 the cut comes after refinement, so level 2 keeps 1 or 2. A count or level
    // above four is held to four, and a negative level refines nothing.
    const Case cases[] = {
        {0, 4, 4, 0, 0}, {1, 4, 4, 1, 1}, {2, 4, 4, 2, 2}, {3, 4, 4, 3, 3}, {4, 4, 4, 4, 4},
        // The fourth slot is dropped after the refinement, so it may take a refined slot along.
        {1, 3, 3, 0, 1}, {2, 3, 3, 1, 2}, {4, 3, 3, 3, 3}, {2, 1, 1, 0, 1},
        {3, 0, 0, 0, 0},
        // Beyond the generator's four slots and four levels: held to four.
        {4, 9, 4, 4, 4}, {7, 4, 4, 4, 4}, {-2, 4, 4, 0, 0},
    };
    for (const Case& c : cases) {
        std::set<std::size_t> seen_refined;
        // Over 200 seeds the set keeps each refined count once, so its first and last entries are
        // the smallest and largest seen.
        for (std::uint32_t seed = 1; seed <= 200; ++seed) {
            random::seed(seed);
            const Recipe recipe(c.level, c.count);
            ASSERT_EQ(recipe.mElements.size(), c.size) << "level " << c.level << ", count " << c.count;
            const std::size_t refined = refined_slots(recipe);
            seen_refined.insert(refined);
            for (const auto& element : recipe.mElements) {
                // Every drawn type must be below MaterialType::count, and every slot starts
                // undelivered.
                EXPECT_LT(element.type.value, MaterialType::count);
                EXPECT_FALSE(element.delivered);
            }
        }
        EXPECT_EQ(*seen_refined.begin(), c.min_refined) << "level " << c.level << ", count " << c.count;
        EXPECT_EQ(*seen_refined.rbegin(), c.max_refined) << "level " << c.level << ", count " << c.count;
    }
}

TEST(RecipeDrawing, LevelZeroAsksForWoodStoneClayWoodAndStillDrawsTheShuffle)
{
    random::seed(7);
    // The generator state is copied so the comparison afterwards can show that drawing consumed
    // random numbers even though level 0's result is fixed.
    const std::mt19937 before = random::get_generator();
    const Recipe recipe(0, 4);
    const std::vector<std::uint32_t> expected{MaterialType::wood, MaterialType::stone, MaterialType::clay,
                                              MaterialType::wood};
    std::vector<std::uint32_t> types;
    for (const auto& element : recipe.mElements)
        types.push_back(element.type);
    EXPECT_EQ(types, expected);
    EXPECT_NE(random::get_generator(), before) << "the shuffle runs at level 0 too";
}

TEST(RecipeDrawing, RawSlotsCoverEveryRawTypeAndRefinedSlotsAreRawPlusThree)
{
    std::set<std::uint32_t> raw, refined;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        random::seed(seed);
        // Each element of a level 2, four-slot recipe is sorted into raw or refined by the same >=
        // 3 rule as refined_slots.
        for (const auto& element : Recipe(2, 4).mElements)
            (element.type.value >= 3 ? refined : raw).insert(element.type.value);
    }
    EXPECT_EQ(raw, (std::set<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(refined, (std::set<std::uint32_t>{3, 4, 5}));
}

// Builds a recipe through the default constructor and direct element edits, bypassing the random
// drawing entirely.
Recipe recipe_of(std::initializer_list<std::pair<MaterialType::Value, bool>> slots)
{
    Recipe recipe;
    for (const auto& [type, delivered] : slots) {
        recipe.mElements.emplace_back();
        recipe.mElements.back().type = type;
        recipe.mElements.back().delivered = delivered;
    }
    return recipe;
}

TEST(RecipeTakeDelivered, TakesDeliveredSlotsInOrderUpToTheCount)
{
    struct Case {
        unsigned count;
        std::vector<std::uint32_t> taken;
        std::vector<bool> still_delivered;
    };
    // Delivered: stone, clay, refined_wood; wood open.
    const Case cases[] = {
        {0, {MaterialType::stone}, {false, false, true, true}}, // the count is tested after a taking
        {1, {MaterialType::stone}, {false, false, true, true}},
        {2, {MaterialType::stone, MaterialType::clay}, {false, false, false, true}},
        {3, {MaterialType::stone, MaterialType::clay, MaterialType::refined_wood}, {false, false, false, false}},
        {9, {MaterialType::stone, MaterialType::clay, MaterialType::refined_wood}, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        Recipe recipe = recipe_of({{MaterialType::wood, false},
                                   {MaterialType::stone, true},
                                   {MaterialType::clay, true},
                                   {MaterialType::refined_wood, true}});
        // take_delivered returns the delivered types in slot order and clears their flags while
        // keeping the elements. Count 0 still takes one, because the limit is checked only after a
        // taking.
        const std::vector<MaterialType> taken = recipe.take_delivered(c.count);
        std::vector<std::uint32_t> values(taken.begin(), taken.end());
        EXPECT_EQ(values, c.taken) << "count " << c.count;
        ASSERT_EQ(recipe.mElements.size(), 4u) << "elements stay";
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(recipe.mElements[i].delivered, c.still_delivered[i]) << "count " << c.count << ", slot " << i;
    }
    Recipe open = recipe_of({{MaterialType::wood, false}});
    // A recipe with only an open slot yields an empty list.
    EXPECT_TRUE(open.take_delivered(2).empty());
}

TEST(RecipeCompletion, EveryElementDeliveredOrNoElementAtAll)
{
    // An empty recipe counts as complete, since no element is left open.
    EXPECT_TRUE(Recipe().is_complete());
    EXPECT_FALSE(recipe_of({{MaterialType::wood, true}, {MaterialType::wood, false}}).is_complete());
    EXPECT_TRUE(recipe_of({{MaterialType::wood, true}, {MaterialType::clay, true}}).is_complete());

    Recipe two_woods = recipe_of({{MaterialType::wood, false}, {MaterialType::clay, false}, {MaterialType::wood, false}});
    // find_open returns the address of the first undelivered slot of the type, or nullptr once
    // none is left.
    EXPECT_EQ(two_woods.find_open(MaterialType::wood), &two_woods.mElements[0]);
    two_woods.mElements[0].delivered = true;
    EXPECT_EQ(two_woods.find_open(MaterialType::wood), &two_woods.mElements[2]);
    two_woods.mElements[2].delivered = true;
    EXPECT_EQ(two_woods.find_open(MaterialType::wood), nullptr);
}

TEST(RecipeJson, ElementsRoundTripWithoutTheirDeliveredFlags)
{
    Recipe recipe = recipe_of({{MaterialType::clay, true}, {MaterialType::refined_stone, false}});
    Json::Value written;
    recipe.to_json(written);
    // Types are written as unsigned numbers: clay as 2 and refined_stone as 4. The delivered flag
    // is not written, so it reads back as false.
    EXPECT_EQ(written["Elements"][0]["type"].asUInt(), 2u);
    EXPECT_EQ(written["Elements"][1]["type"].asUInt(), 4u);
    EXPECT_FALSE(written["Elements"][0].isMember("delivered"));

    Recipe read;
    read.from_json(written);
    ASSERT_EQ(read.mElements.size(), 2u);
    EXPECT_EQ(read.mElements[1].type, MaterialType::refined_stone);
    EXPECT_FALSE(read.mElements[0].delivered);
}

} // namespace
