/*
 * Tests the tutorial house, a TutorialBuilding that a TutorialBegin empties to level 0, that only
 * a bomb raises to level 1, and that then climbs through two recipes, wood and refined clay, then
 * refined stone and refined wood, to its finished level. Objects are dropped onto the house from
 * JSON and touch it on the next frame. The tests read its level, recipe, orbiting icons, model
 * colour, sound history and new particle bursts, while a TutorialJournal records the events it
 * raises.
 */
#include "flow_scene.h"
#include "tutorial_journal.h"

#include "flow/tutorial_begin.h"
#include "flow/tutorial_building.h"
#include "framework/particle_burst.h"
#include "materials/orbital.h"
#include "materials/recipe_element_render_control.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/event/dispatcher.h>
#include <corvane/graphics/particle_emitter.h>
#include <corvane/graphics/textured_model.h>

#include <glm/geometric.hpp>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace test {
namespace {

// A particle burst of the house: its archetype, particles and place.
struct Burst {
    std::string archetype;
    std::uint64_t particles;
    bool at_material; // else at the house
    // The defaulted comparison lets EXPECT_EQ compare whole lists of bursts.
    bool operator==(const Burst&) const = default;
};

// Lets GoogleTest print a burst readably in failure messages.
void PrintTo(const Burst& burst, std::ostream* out)
{
    *out << burst.archetype << " × " << burst.particles << (burst.at_material ? " at the material" : " at the house");
}

class TutorialHouseTest : public FlowScene {
protected:
    // Message boxes are captured before the level loads, so reports made while loading are kept;
    // the house pointer is cached from the loaded level and replaced by tests that use another
    // house.
    void SetUp() override
    {
        FlowScene::SetUp();
        capture_message_boxes();
        load("tutorial_house");
        house = &component<TutorialBuilding>("House");
    }

    // Drops an object of the data's archetype onto the house, this far from its centre; it
    // touches it next frame.
    core::ObjectPtr drop(const std::string& archetype, const std::string& components = "[]",
                         const glm::vec3& offset = glm::vec3(0.0f))
    {
        const glm::vec3 at = house->owner().transform().position + offset;
        core::GameObject& added = add_object(R"({"name": "Dropped", "archetype": ")" + archetype +
                                             R"(", "transform": {"position": [)" + std::to_string(at.x) + ", " +
                                             std::to_string(at.y) + ", " + std::to_string(at.z) +
                                             R"(]}, "components": )" + components + "}");
        // The pointer is taken before the frame; if the house uses the object up in that frame,
        // the returned pointer tests false.
        const core::ObjectPtr dropped = added.self();
        run_frame();
        return dropped;
    }
    core::ObjectPtr bring(MaterialType type, const glm::vec3& offset = glm::vec3(0.0f))
    {
        // The material type goes into the BuildingMaterial component as its number.
        return drop("Material",
                    R"([{"type": "BuildingMaterial", "properties": {"MaterialType": )" + std::to_string(type.value) +
                        "}}]",
                    offset);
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
    // The model's red channel shows the level: 0.1 per level, so 0.3 once finished at level 3.
    float model_red() const { return house->owner().get<TexturedModel>()->color().r; }
    // Empties the house and raises it to level 1, the usual start for the recipe tests.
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
    // Registers its handlers when constructed, so it records every tutorial event from the
    // fixture's start.
    TutorialJournal journal;
};

TEST_F(TutorialHouseTest, StartsAtLevelOneWithIconsAQuarterTurnApartAtTheArchetypesScale)
{
    // Before the tutorial begins the house already stands at level 1 with the first recipe.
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
    // 1.5707964 is the float nearest to π/2.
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
    // The bomb plays LevelDown even as it raises the house from 0 to 1.
    EXPECT_EQ(house->owner().get<audio::SoundEmitter>()->history().back().sound.key(), "LevelDown");
    // The level-up is raised before the bomb report.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"begin", "House level up", "House bombed"}));
}

TEST_F(TutorialHouseTest, EachOutcomeHasItsOwnSoundAndParticlesWhereItHappens)
{
    struct Case {
        const char* what;
        std::vector<MaterialType> delivered; // after the bomb, before the outcome
        bool bomb;                           // the outcome: a bomb at level 0, else `brought`
        MaterialType brought;
        std::vector<std::string> sounds;
        std::vector<Burst> bursts;
    };
    using M = MaterialType;
    const Burst stars{"MaterialStars", 7, true};
    const Burst level_up{"LevelUpBurst", 11, false};
    const Case cases[] = {
        {"a bomb at level 0", {}, true, {}, {"LevelDown"}, {{"LevelDownBurst", 5, false}}},
        {"a refused material", {}, false, M::stone, {"MaterialReject"}, {{"MaterialCross", 3, true}}},
        {"a taken material", {}, false, M::wood, {"MaterialAccept"}, {stars}},
        {"the last of level 1", {M::wood}, false, M::refined_clay, {"MaterialAccept", "LevelUp"}, {stars, level_up}},
        {"the last of level 2", {M::wood, M::refined_clay, M::refined_stone}, false, M::refined_wood,
         {"MaterialAccept", "LevelUp"}, {stars, level_up}},
    };
    // Materials arrive one unit off the centre, so their bursts can be told apart from the
    // house's.
    const glm::vec3 offset(1.0f, 0.0f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        event::dispatcher::dispatch(TutorialBegin());
        // Every outcome but the bomb needs level 1, so those cases drop a bomb first; the bomb
        // case keeps the house at level 0.
        if (!c.bomb)
            drop("Bomb");
        for (const MaterialType type : c.delivered)
            bring(type);

        const audio::SoundEmitter& emitter = *house->owner().get<audio::SoundEmitter>();
        // Only sounds played and objects added after this point belong to the outcome.
        const std::size_t heard = emitter.history().size();
        std::set<const core::GameObject*> before;
        for (const auto& object : main().objects())
            before.insert(object.get());
        const glm::vec3 house_at = house->owner().transform().position;
        const glm::vec3 material_at = house_at + offset;
        if (c.bomb)
            drop("Bomb");
        else
            bring(c.brought, offset);

        std::vector<std::string> sounds;
        for (std::size_t i = heard; i < emitter.history().size(); ++i)
            sounds.push_back(emitter.history()[i].sound.key());
        EXPECT_EQ(sounds, c.sounds);
        // A burst stands a little toward the camera from where it happens.
        const glm::vec3 camera = object("Camera").transform().position;
        std::vector<Burst> bursts;
        for (const auto& added : main().objects()) {
            const auto* particles = added->get<ParticleEmitter>();
            // Objects from before the outcome and objects without a particle emitter are skipped.
            if (before.contains(added.get()) || !particles)
                continue;
            const glm::vec3 at = added->transform().position;
            const auto seen_from = [&](const glm::vec3& source) {
                return glm::distance(at, source + PARTICLE_BURST_TOWARD_CAMERA * glm::normalize(camera - source));
            };
            // A material is pushed a little out of the house before it touches it, never nearer
            // to the house's centre.
            bursts.push_back(
                {added->name(), particles->burst_particles(), seen_from(material_at) < seen_from(house_at)});
            if (!bursts.back().at_material) {
                // A house burst must stand at the house's shifted point, within 1e-3.
                EXPECT_LT(seen_from(house_at), 1e-3f) << added->name();
            }
        }
        EXPECT_EQ(bursts, c.bursts);
    }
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
    // A material outside the current recipe, or one already delivered, is refused and raises no
    // event; the last delivery of level 2 raises finished instead of level up, and the house ends
    // at level 3.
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
        // The journal is cleared after the begin and the bomb, so each case lists only its
        // delivery events.
        journal.lines.clear();
        for (const MaterialType type : c.delivered)
            bring(type);
        EXPECT_EQ(house->level, c.level);
        // Level 1 gives red 0.1, level 2 gives 0.2, level 3 gives 0.3.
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
    // The new icons start again at angle 0 and a quarter turn, and point at the new recipe's
    // elements.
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
    // Two more frames give any late reaction time to show.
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
        // One element is delivered first, so there is progress a bomb could undo.
        bring(level == 2 ? MaterialType::refined_wood : MaterialType::wood);
        journal.lines.clear();
        EXPECT_FALSE(drop("Bomb"));
        EXPECT_EQ(house->level, level);
        // At level 2 refined_wood is the second element, at level 1 wood is the first.
        EXPECT_EQ(house->recipe.mElements[level == 2 ? 1 : 0].delivered, true) << "what was delivered stays";
        EXPECT_TRUE(journal.lines.empty());
    }
}

TEST_F(TutorialHouseTest, AHouseWithoutASoundEmitterIsReportedOnceAndPlaysOnSilently)
{
    // Two houses without a SoundEmitter are added, but only the first is reported.
    add_object(R"({"name": "QuietHouse", "transform": {"position": [20, 1.5, 10], "scale": [3, 3, 3]},
        "components": [{"type": "TutorialBuilding"}, {"type": "BoxCollider"}]})");
    add_object(R"({"name": "QuietHouse2", "transform": {"position": [-20, 1.5, 10], "scale": [3, 3, 3]},
        "components": [{"type": "TutorialBuilding"}, {"type": "BoxCollider"}]})");
    ASSERT_EQ(message_boxes.size(), 1u);
    EXPECT_NE(message_boxes[0].find("\"QuietHouse\" has a TutorialBuilding but no SoundEmitter"), std::string::npos)
        << message_boxes[0];

    // Switching the fixture's house makes begin_and_bomb and deliver drop objects onto the quiet
    // house.
    house = &component<TutorialBuilding>("QuietHouse");
    begin_and_bomb();
    deliver({MaterialType::wood, MaterialType::refined_clay});
    EXPECT_EQ(house->level, 2);
    // Raising the quiet house, which would play sounds, brings no further report.
    EXPECT_EQ(message_boxes.size(), 1u);
}

} // namespace
} // namespace test
