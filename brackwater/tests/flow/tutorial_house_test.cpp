#include "flow_scene.h"
#include "tutorial_journal.h"

#include "flow/tutorial_begin.h"
#include "flow/tutorial_building.h"
#include "materials/orbital.h"
#include "materials/recipe_element_render_control.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/event/dispatcher.h>
#include <corvane/graphics/textured_model.h>

#include <string>
#include <vector>

namespace test {
namespace {

class TutorialHouseTest : public FlowScene {
protected:
    void SetUp() override
    {
        FlowScene::SetUp();
        capture_message_boxes();
        load("tutorial_house");
        house = &component<TutorialBuilding>("House");
    }

    // Drops an object of the data's archetype onto the house; it touches it next frame.
    core::ObjectPtr drop(const std::string& archetype, const std::string& components = "[]")
    {
        const glm::vec3 at = house->owner().transform().position;
        core::GameObject& added = add_object(R"({"name": "Dropped", "archetype": ")" + archetype +
                                             R"(", "transform": {"position": [)" + std::to_string(at.x) + ", " +
                                             std::to_string(at.y) + ", " + std::to_string(at.z) +
                                             R"(]}, "components": )" + components + "}");
        const core::ObjectPtr dropped = added.self();
        run_frame();
        return dropped;
    }
    core::ObjectPtr bring(MaterialType type)
    {
        return drop("Material", R"([{"type": "BuildingMaterial", "properties": {"MaterialType": )" +
                                    std::to_string(type.value) + "}}]");
    }
    core::ObjectPtr touch_with_a_crate()
    {
        return drop("Crate");
    }
    std::vector<MaterialType> recipe_types() const
    {
        std::vector<MaterialType> types;
        for (const Recipe::RecipeElement& element : house->recipe.mElements)
            types.push_back(element.type);
        return types;
    }
    float model_red() const { return house->owner().get<TexturedModel>()->color().r; }
    void begin_and_bomb()
    {
        event::dispatcher::dispatch(TutorialBegin());
        drop("Bomb");
    }
    void deliver(std::initializer_list<MaterialType> types)
    {
        for (const MaterialType type : types)
            bring(type);
    }

    TutorialBuilding* house = nullptr;
    TutorialJournal journal;
};

TEST_F(TutorialHouseTest, StartsAtLevelOneWithIconsAQuarterTurnApartAtTheArchetypesScale)
{
    EXPECT_EQ(house->level, 1);
    EXPECT_EQ(recipe_types(), (std::vector<MaterialType>{MaterialType::wood, MaterialType::refined_clay}));
    EXPECT_FLOAT_EQ(model_red(), 0.1f);
    ASSERT_EQ(house->icons.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const core::GameObject& icon = *house->icons[i];
        EXPECT_EQ(icon.parent(), &house->owner());
        EXPECT_EQ(icon.get<RecipeElementRenderControl>()->element, &house->recipe.mElements[i]);
        EXPECT_EQ(icon.transform().scale, glm::vec3(1.0f)) << "OrbitalMaterialIcon's own scale";
    }
    EXPECT_FLOAT_EQ(house->icons[1]->get<Orbital>()->mAngle - house->icons[0]->get<Orbital>()->mAngle, 1.5707964f);
    EXPECT_TRUE(message_boxes.empty());
}

TEST_F(TutorialHouseTest, TheBeginningEmptiesTheHouseAndOnlyABombRaisesIt)
{
    event::dispatcher::dispatch(TutorialBegin());
    EXPECT_EQ(house->level, 0);
    EXPECT_TRUE(house->recipe.mElements.empty());
    EXPECT_TRUE(house->icons.empty());
    EXPECT_FLOAT_EQ(model_red(), 0.0f);

    // An empty recipe is complete, yet neither a refused material nor any other touch raises it.
    for (const bool material : {true, false}) {
        const core::ObjectPtr touching = material ? bring(MaterialType::wood) : touch_with_a_crate();
        EXPECT_EQ(house->level, 0);
        ASSERT_TRUE(touching) << "a refused material stays";
        touching->destroy();
        run_frame();
    }

    const core::ObjectPtr bomb = drop("Bomb");
    EXPECT_FALSE(bomb) << "used up on the house";
    EXPECT_EQ(house->level, 1);
    EXPECT_EQ(recipe_types(), (std::vector<MaterialType>{MaterialType::wood, MaterialType::refined_clay}));
    EXPECT_EQ(house->icons.size(), 2u);
    EXPECT_EQ(house->owner().get<audio::SoundEmitter>()->history().back().sound.key(), "LevelDown");
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"begin", "House level up", "House bombed"}));
}

TEST_F(TutorialHouseTest, DeliveriesRaiseTheHouseThroughItsTwoRecipesToTheFinish)
{
    struct Case {
        const char* what;
        std::vector<MaterialType> delivered; // after the bomb
        int level;
        std::vector<std::string> events; // after "begin", "House level up", "House bombed"
    };
    using M = MaterialType;
    const Case cases[] = {
        {"one of level 1", {M::refined_clay}, 1, {"House placed refined_clay"}},
        {"a surplus is refused", {M::wood, M::wood, M::clay}, 1, {"House placed wood"}},
        {"level 1 in any order", {M::refined_clay, M::wood}, 2,
         {"House placed refined_clay", "House placed wood", "House level up"}},
        {"refined stone waits for level 2", {M::refined_stone, M::wood, M::refined_clay, M::refined_stone}, 2,
         {"House placed wood", "House placed refined_clay", "House level up", "House placed refined_stone"}},
        {"level 2 finishes it without a level-up", {M::wood, M::refined_clay, M::refined_wood, M::refined_stone}, 3,
         {"House placed wood", "House placed refined_clay", "House level up", "House placed refined_wood",
          "House placed refined_stone", "House finished"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        begin_and_bomb();
        journal.lines.clear();
        for (const MaterialType type : c.delivered)
            bring(type);
        EXPECT_EQ(house->level, c.level);
        EXPECT_FLOAT_EQ(model_red(), 0.1f * static_cast<float>(c.level));
        EXPECT_EQ(journal.lines, c.events);
    }
}

TEST_F(TutorialHouseTest, LevelTwoAsksForRefinedStoneAndWoodWithNewIcons)
{
    begin_and_bomb();
    deliver({MaterialType::wood, MaterialType::refined_clay});
    EXPECT_EQ(recipe_types(), (std::vector<MaterialType>{MaterialType::refined_stone, MaterialType::refined_wood}));
    ASSERT_EQ(house->icons.size(), 2u);
    EXPECT_EQ(house->icons[0]->get<Orbital>()->mAngle, 0.0f);
    EXPECT_EQ(house->icons[1]->get<Orbital>()->mAngle, 1.5707964f);
    EXPECT_EQ(house->icons[1]->get<RecipeElementRenderControl>()->element, &house->recipe.mElements[1]);
}

TEST_F(TutorialHouseTest, AFinishedHouseRisesNoFurther)
{
    begin_and_bomb();
    deliver({MaterialType::wood, MaterialType::refined_clay, MaterialType::refined_stone, MaterialType::refined_wood});
    ASSERT_EQ(house->level, TutorialBuilding::FINISHED_LEVEL);
    journal.lines.clear();

    // Its recipe stays complete: touches, bombs and materials change nothing.
    touch_with_a_crate();
    EXPECT_FALSE(drop("Bomb")) << "a bomb is still used up";
    EXPECT_TRUE(bring(MaterialType::refined_wood)) << "refused";
    run_frames(2);
    EXPECT_EQ(house->level, TutorialBuilding::FINISHED_LEVEL);
    EXPECT_FLOAT_EQ(model_red(), 0.3f);
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(TutorialHouseTest, ABombAtLevelOneOrTwoIsUsedUpWithoutEffect)
{
    for (const int level : {1, 2}) {
        SCOPED_TRACE(level);
        TearDown();
        SetUp();
        begin_and_bomb();
        if (level == 2)
            deliver({MaterialType::wood, MaterialType::refined_clay});
        bring(level == 2 ? MaterialType::refined_wood : MaterialType::wood);
        journal.lines.clear();
        EXPECT_FALSE(drop("Bomb"));
        EXPECT_EQ(house->level, level);
        EXPECT_EQ(house->recipe.mElements[level == 2 ? 1 : 0].delivered, true) << "what was delivered stays";
        EXPECT_TRUE(journal.lines.empty());
    }
}

TEST_F(TutorialHouseTest, AHouseWithoutASoundEmitterIsReportedOnceAndPlaysOnSilently)
{
    add_object(R"({"name": "QuietHouse", "transform": {"position": [20, 1.5, 10], "scale": [3, 3, 3]},
        "components": [{"type": "TutorialBuilding"}, {"type": "BoxCollider"}]})");
    add_object(R"({"name": "QuietHouse2", "transform": {"position": [-20, 1.5, 10], "scale": [3, 3, 3]},
        "components": [{"type": "TutorialBuilding"}, {"type": "BoxCollider"}]})");
    ASSERT_EQ(message_boxes.size(), 1u);
    EXPECT_NE(message_boxes[0].find("\"QuietHouse\" has a TutorialBuilding but no SoundEmitter"), std::string::npos)
        << message_boxes[0];

    house = &component<TutorialBuilding>("QuietHouse");
    begin_and_bomb();
    deliver({MaterialType::wood, MaterialType::refined_clay});
    EXPECT_EQ(house->level, 2);
    EXPECT_EQ(message_boxes.size(), 1u);
}

} // namespace
} // namespace test
