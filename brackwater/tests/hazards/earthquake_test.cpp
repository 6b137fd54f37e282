/*
 * Tests the earthquake hazard on the ground scene's "earthquake.json" level. The fixture reaches
 * the "Earthquakes" component, buildings by name and the "Timer" round clock, marks recipe slots
 * delivered, and finds loose materials near a point. Most tests deliver slots, run frames until
 * the hazard's quakes_done count reaches a target, then check which slots were cleared and what
 * lies at each building's safe spot. Other cases cover the static window_for schedule, a zero
 * count, the TESTING flag, disabling, a stopped or missing clock and a data folder without the
 * material archetype, where the message boxes are checked.
 */
#include "ground_scene.h"

#include "flow/gameloop.h"
#include "hazards/hazard_earthquake.h"
#include "materials/building.h"
#include "materials/building_material.h"
#include "materials/material_look.h"

#include <corvane/graphics/textured_model.h>
#include <corvane/resource/manager.h>

#include <glm/geometric.hpp>

#include <cmath>

namespace test {
namespace {

class EarthquakeTest : public GroundScene {
protected:
    void SetUp() override
    {
        GroundScene::SetUp();
        load("earthquake.json");
    }

    HazardEarthquake& quakes() const { return component<HazardEarthquake>("Earthquakes"); }
    Building& house(std::string_view name) const { return component<Building>(name); }
    // Quake times are compared against this clock, so the planned time and the round time share
    // one scale.
    float round_time() const { return component<Gameloop>("Timer").elapsed; }
    // Marks recipe slots delivered.
    static void deliver(Building& building, std::initializer_list<std::size_t> slots)
    {
        // Slot indexes go straight into mElements with no bounds check, so each must be below the
        // recipe's element count.
        for (std::size_t slot : slots)
            building.recipe.mElements[slot].delivered = true;
    }
    // One flag per recipe element, in recipe order, so a building's whole state compares against a
    // single vector literal.
    static std::vector<bool> delivered(const Building& building)
    {
        std::vector<bool> flags;
        for (const auto& element : building.recipe.mElements)
            flags.push_back(element.delivered);
        return flags;
    }
    // The loose materials lying about a point, in the order they were made.
    std::vector<BuildingMaterial*> materials_near(const glm::vec3& point) const
    {
        std::vector<BuildingMaterial*> found;
        for (const core::ObjectPtr& object : all_with<BuildingMaterial>()) {
            const glm::vec3 at = object->transform().position;
            // Only x and z count, so a material above or below the spot still matches; the radius
            // is under 1 unit.
            if (glm::distance(glm::vec2(at.x, at.z), glm::vec2(point.x, point.z)) < 1.0f)
                found.push_back(object->get<BuildingMaterial>());
        }
        return found;
    }
    std::uint64_t frames_until_quake(std::uint32_t count, std::uint64_t limit = 700)
    {
        // Counting on quakes_done serves the first, second or later quake alike; the tests read a
        // result above the limit of 700 frames as the quake never coming.
        return frames_until([&] { return quakes().quakes_done >= count; }, limit);
    }
};

TEST(EarthquakeSchedule, WindowsShareTheRoundLeftAfterTheOffsetAndSpacings)
{
    // Traced from the table: 100 s less the 30 s offset and one 30 s spacing leaves 40 s for one
    // quake; with two quakes two spacings leave 10 s, 5 s each; three spacings overrun the round,
    // so the window is 0.
    struct Case {
        float round;
        std::uint32_t count;
        std::uint32_t done;
        float window;
    };
    // Offset 30 and spacing 30, as the defaults.
    const Case cases[] = {
        {100.0f, 1, 0, 40.0f},
        {100.0f, 2, 0, 5.0f},
        {100.0f, 3, 0, 0.0f}, // no room left: each quake as its window opens
        {100.0f, 0, 0, 0.0f}, // no quake, nothing to share
        {150.0f, 2, 1, 45.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(HazardEarthquake::window_for(c.round, 30.0f, 30.0f, c.count, c.done), c.window)
            << c.round << " s, " << c.count << " quakes";
}

TEST_F(EarthquakeTest, AQuakeInItsWindowShakesDeliveredMaterialsOutAtEachSafeSpot)
{
    deliver(house("RedHouse"), {0, 1, 2});
    deliver(house("BlueHouse"), {3});
    // One quake in a round of 10 s, opening after 1 s: its window is 8 s long.
    ASSERT_EQ(quakes().quake_count, 1u);
    EXPECT_FLOAT_EQ(quakes().window, 8.0f);
    // The draw must fall between the opening at 1 s and the window's end at 1 + 8 = 9 s.
    const float planned = quakes().next_quake;
    EXPECT_GE(planned, 1.0f);
    EXPECT_LE(planned, 9.0f);

    ASSERT_LE(frames_until_quake(1), 700u);
    // The tolerance is one and a half frames at 60 frames a second.
    EXPECT_NEAR(round_time(), planned, 1.5f / 60.0f);
    // Two per building, taken in recipe order: the red house keeps its third.
    EXPECT_EQ(delivered(house("RedHouse")), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(delivered(house("BlueHouse")), (std::vector<bool>{false, false, false, false}));

    // Of the red house's three delivered slots, two were taken, so two materials lie at its spot.
    const auto red = materials_near(house("RedHouse").mSafeSpot);
    ASSERT_EQ(red.size(), 2u);
    EXPECT_EQ(red[0]->mMaterialType, MaterialType::wood);
    EXPECT_EQ(red[1]->mMaterialType, MaterialType::stone);
    const auto* stone_look = red[1]->owner().get<TexturedModel>();
    EXPECT_EQ(stone_look->model(), material_model(MaterialType::stone)) << "dressed in the look of its type";
    EXPECT_EQ(stone_look->texture(), material_texture(MaterialType::stone));
    const auto blue = materials_near(house("BlueHouse").mSafeSpot);
    ASSERT_EQ(blue.size(), 1u);
    EXPECT_EQ(blue[0]->mMaterialType, MaterialType::wood);

    // Ten more seconds confirm that a count of one allows no second quake.
    run_frames(600);
    EXPECT_EQ(quakes().quakes_done, 1u) << "one quake this round";
}

TEST_F(EarthquakeTest, LaterQuakesWaitTwoSpacingsAfterTheOneBefore)
{
    // A short window of 0.5 s bounds the second quake between two and two and a half spacing
    // lengths after the first.
    quakes().quake_count = 2;
    quakes().window = 0.5f;
    quakes().next_quake = 1.0f;
    ASSERT_LE(frames_until_quake(1), 700u);
    const float first = round_time();
    EXPECT_NEAR(first, 1.0f, 1.5f / 60.0f);
    ASSERT_LE(frames_until_quake(2), 700u);
    const float second = round_time();
    // In this level a spacing is 1 s, so the second quake comes 2 s to 2.5 s after the first, with
    // one and a half frames of slack.
    EXPECT_GE(second, first + 2.0f - 1.5f / 60.0f);
    EXPECT_LE(second, first + 2.5f + 1.5f / 60.0f);
}

TEST_F(EarthquakeTest, NoQuakesMakeAQuietRound)
{
    // The level's own hazard is disabled, so only the added one could shake anything.
    quakes().mEnabled = false;
    const auto& quiet = *add_object(R"({"name": "Quiet", "components": [{"type": "HazardEarthquake", "properties": {
        "PossibleNumQuakes": 0, "StartTimeOffset": 1, "TimeBetweenQuakes": 1, "Enabled": true}}]})")
                             .get<HazardEarthquake>();
    EXPECT_EQ(quiet.quake_count, 0u);
    EXPECT_FLOAT_EQ(quiet.window, 0.0f);
    deliver(house("RedHouse"), {0});
    // 700 frames run past the level's 10 s round.
    run_frames(700);
    EXPECT_EQ(quiet.quakes_done, 0u);
    EXPECT_TRUE(house("RedHouse").recipe.mElements[0].delivered);
}

TEST_F(EarthquakeTest, ATestQuakeComesAtOnceWithoutUsingUpTheRound)
{
    deliver(house("RedHouse"), {0});
    // A few frames run first so the round clock is past zero when the test quake comes.
    run_frames(10);
    quakes().TESTING = true;
    run_frame();
    // The flag is used up by one quake and cleared, and the quake is not counted against the
    // round.
    EXPECT_FALSE(quakes().TESTING);
    EXPECT_FALSE(house("RedHouse").recipe.mElements[0].delivered);
    EXPECT_EQ(quakes().quakes_done, 0u);
    // The next quake is drawn again from now on: a spacing later at the soonest.
    EXPECT_GE(quakes().next_quake, round_time() + 1.0f - 1.0f / 60.0f);
}

TEST_F(EarthquakeTest, NothingHappensWhileDisabledOrWhileTheClockStands)
{
    struct Case {
        const char* name;
        bool enabled;
        bool clock_runs;
    };
    const Case cases[] = {{"disabled", false, true}, {"clock stopped", true, false}};
    for (const Case& c : cases) {
        // Each case restarts the fixture so it begins from a freshly loaded level.
        TearDown();
        SetUp();
        quakes().mEnabled = c.enabled;
        // With the clock's start flag off, the round time does not advance.
        component<Gameloop>("Timer").start = c.clock_runs;
        deliver(house("RedHouse"), {0, 1});
        run_frames(700);
        EXPECT_EQ(quakes().quakes_done, 0u) << c.name;
        EXPECT_TRUE(house("RedHouse").recipe.mElements[1].delivered) << c.name;
    }
}

TEST_F(EarthquakeTest, WithoutTheRoundClockItIsToldOnceAndStaysStill)
{
    object("Timer").destroy();
    // One frame lets the timer's destruction complete before the new hazards look for it.
    run_frame();
    core::GameObject& lone = add_object(R"({"name": "MoreQuakes", "components": [
        {"type": "HazardEarthquake", "properties": {"PossibleNumQuakes": 1, "StartTimeOffset": 0, "Enabled": true,
                                                    "TESTING": true}}]})");
    add_object(R"({"name": "EvenMoreQuakes", "components": [{"type": "HazardEarthquake"}]})");
    // Two hazards were added, yet the missing clock is reported only once.
    ASSERT_EQ(message_boxes.size(), 1u);
    EXPECT_NE(message_boxes[0].find("\"Timer\""), std::string::npos);
    deliver(house("RedHouse"), {0});
    run_frames(120);
    EXPECT_TRUE(house("RedHouse").recipe.mElements[0].delivered);
    // Even with TESTING set, the lone hazard does no quake without the clock.
    EXPECT_EQ(lone.get<HazardEarthquake>()->quakes_done, 0u);
}

TEST_F(EarthquakeTest, WithoutTheMaterialArchetypeNothingIsTakenAndItIsToldOnce)
{
    // The same level over a data folder without it.
    TearDown();
    // Only the base setup runs here, so the bare manifest can be loaded before the level is.
    GroundScene::SetUp();
    resource::manager::load_manifest(BRACKWATER_TEST_FIXTURES "/ground/bare_data");
    load("earthquake.json");
    deliver(house("RedHouse"), {0, 1});
    // Two test quakes in a row still yield a single report.
    for (int quake = 0; quake < 2; ++quake) {
        quakes().TESTING = true;
        run_frame();
    }
    EXPECT_TRUE(house("RedHouse").recipe.mElements[0].delivered) << "nothing that could not fall out is lost";
    ASSERT_EQ(message_boxes.size(), 1u);
    EXPECT_NE(message_boxes[0].find("\"Material\""), std::string::npos);
}

} // namespace
} // namespace test
