#include "flow_scene.h"

#include "flow/gameloop.h"
#include "flow/team_selection_system.h"
#include "materials/building.h"

#include <corvane/graphics/camera.h>
#include <corvane/graphics/render_space.h>

#include <json/json.h>

#include <fstream>
#include <map>
#include <set>

namespace test {
namespace {

using ArenaTest = FlowScene;

// The level keys of the game's own manifest.
std::vector<std::string> data_levels()
{
    std::ifstream file(std::string(MARROWICK_DATA_DIR) + "/manifest.json");
    Json::Value manifest;
    file >> manifest;
    return manifest["levels"].getMemberNames();
}

// Every level with team buildings is an arena, fair to both teams, seen from above.
TEST_F(ArenaTest, EveryArenaGivesBothTeamsTheSameRecipeSizesUnderACameraLookingDown)
{
    int arenas = 0;
    for (const std::string& key : data_levels()) {
        SCOPED_TRACE(key);
        TearDown();
        SetUp();
        load(key);
        std::map<int, std::multiset<std::size_t>> recipe_sizes; // per team
        for (const core::ObjectPtr& object : main().find_all(Gameloop::BUILDING_TAG))
            if (const auto* building = object->get<Building>())
                recipe_sizes[static_cast<int>(building->mMyPlayer.value)].insert(building->mRecipeSize);
        if (recipe_sizes.empty())
            continue;
        ++arenas;
        EXPECT_EQ(recipe_sizes.size(), 2u) << "a building for red and one for blue";
        EXPECT_EQ(recipe_sizes[static_cast<int>(Team::red)], recipe_sizes[static_cast<int>(Team::blue)]);

        const Camera* camera = main().render_space().get_first_camera();
        ASSERT_TRUE(camera);
        EXPECT_LT(camera->owner().transform().forward().y, -0.1f) << "the camera looks down at the field";
    }
    EXPECT_GE(arenas, 2);
}

// The choice opens on Meadow; the tutorial comes first and the random entry last, so that a
// random draw (never the first or the last entry) lands on a real arena, any of several.
TEST_F(ArenaTest, TheLevelChoiceOpensOnMeadowAndDrawsAmongEveryArena)
{
    std::set<std::string> arenas;
    for (const std::string& key : data_levels()) {
        TearDown();
        SetUp();
        load(key);
        if (!main().find_all(Gameloop::BUILDING_TAG).empty())
            arenas.insert(key);
    }
    TearDown();
    SetUp();
    load("TeamSelection");
    const TeamSelectionSystem* choice = nullptr;
    for (const auto& object : main().objects())
        if (!choice)
            choice = object->get<TeamSelectionSystem>();
    ASSERT_TRUE(choice);
    const std::vector<GameLevel>& levels = choice->mNextLevels;
    ASSERT_GE(levels.size(), 5u);
    ASSERT_LT(choice->mNextLevelIndex, levels.size());
    EXPECT_EQ(levels[choice->mNextLevelIndex].level->get_key(), "Meadow");
    ASSERT_TRUE(levels.front().level);
    EXPECT_EQ(levels.front().level->get_key(), "Tutorial");
    EXPECT_FALSE(levels.back().level) << "the random entry";
    std::set<std::string> drawn;
    for (std::size_t i = 1; i + 1 < levels.size(); ++i) {
        ASSERT_TRUE(levels[i].level) << "entry " << i;
        drawn.insert(levels[i].level->get_key());
    }
    EXPECT_EQ(drawn, arenas) << "every arena can be drawn, and nothing else";
}

} // namespace
} // namespace test
