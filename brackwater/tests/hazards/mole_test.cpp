/*
 * Tests the mole hazard in a loaded ground scene, where each fixture setup loads mole.json. The
 * tests run frames and check the mole's height, the current state of its MoleSM machine, and
 * fields of its DiggingState and EarthQuakeState. A hit is staged by adding a tagged holder object
 * with a child named Swing that carries a collider near the mole. A quake is forced by setting the
 * digging state's test flag. Tests that loop over cases call TearDown and then SetUp for each
 * case, so every case starts from a freshly loaded scene.
 */
#include "ground_scene.h"

#include "hazards/digging_state.h"
#include "hazards/earth_quake_event.h"
#include "hazards/earth_quake_state.h"
#include "hazards/mole_sm.h"
#include "materials/building.h"
#include "materials/building_material.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <string>

namespace test {
namespace {

constexpr float LOW = -1.5f; // the mole's height underground
constexpr float HIGH = 0.5f; // ... and up

// All helpers look up the object named Mole, so they need SetUp to have loaded it and need that
// object to still exist.
class MoleTest : public GroundScene {
protected:
    void SetUp() override
    {
        GroundScene::SetUp();
        load("mole.json");
    }

    core::GameObject& mole() const { return object("Mole"); }
    MoleSM& machine() const { return component<MoleSM>("Mole"); }
    // This is the machine's DiggingState whether or not it is the current state, and tests write
    // its fields directly to change its tunings before they run.
    DiggingState& digging() const { return *machine().get_state<DiggingState>(); }
    // Callers compare the address of this type with a state's TYPE, which checks which state is
    // running without comparing names.
    const rtti::Type& state() const { return machine().get_current_state()->type(); }
    float height() const { return mole().transform().position.y; }
    // The 0.01 slack means that with HIGH at 0.5, any height from 0.49 upward counts as up.
    bool up() const { return height() >= HIGH - 0.01f; }

    // A part of a player that swings at the mole: a child of the object named `holder`.
    core::GameObject& swing(const std::string& holder, int tag = 2, bool ghost = true, const char* shape = "SphereCollider",
                            const std::string& renamed = "")
    {
        // The swing is placed at the mole's height, 0.8 ahead of it along z.
        const glm::vec3 at = mole().transform().position + glm::vec3(0.0f, 0.0f, 0.8f);
        // With the defaults this produces {"type": "SphereCollider", "properties": {"Ghost":
        // true}}.
        const std::string collider = std::string(R"({"type": ")") + shape + R"(", "properties": {"Ghost": )" +
                                     (ghost ? "true" : "false") + "}}";
        // The holder gets the tag and the position, and the collider goes on its Swing child,
        // which makes it a part of a player rather than the player itself.
        const std::string text = R"({"name": ")" + holder + R"(", "tag": )" + std::to_string(tag) +
                                 R"(, "transform": {"position": [)" + std::to_string(at.x) + ", " +
                                 std::to_string(at.y) + ", " + std::to_string(at.z) +
                                 R"(], "scale": [1, 1, 1], "rotation": [1, 0, 0, 0]},
                                    "children": [{"name": "Swing", "components": [)" + collider + "]}]}";
        // Built away from the mole, renamed if asked, then brought to it.
        core::GameObject& made = add_object(text);
        const glm::vec3 there = made.transform().position;
        // The frame is run while the holder is out of reach, so by the time it is moved back
        // beside the mole it already has its final name.
        made.transform().position = glm::vec3(100.0f);
        if (!renamed.empty())
            made.set_name(renamed);
        run_frame();
        made.transform().position = there;
        return made;
    }
    // An ASSERT failure inside a void helper returns only from the helper, so the calling test
    // keeps running after the failure is recorded.
    void wait_until_up() { ASSERT_LE(frames_until([&] { return up(); }, 120), 120u); }
    // The dive, the wait underground and the move; true once the mole has come up elsewhere.
    bool wait_until_moved()
    {
        const glm::vec3 before = mole().transform().position;
        // All three conditions must hold in the same frame: surfacing again, a position other than
        // the start, and a height back near LOW. A count above 300 is read as never.
        return frames_until([&] { return digging().surfacing && mole().transform().position != before && height() <= LOW + 0.05f; },
                            300) <= 300;
    }
    // The dig area whose ground rectangle wholly holds the mole, or "".
    std::string area_holding_mole() const
    {
        const glm::vec3 at = mole().transform().position;
        for (const char* name : {"RedArea", "RedArea2", "BlueArea", "NoArea"}) {
            const math::Transform& area = object(name).transform();
            // The ground rectangle spans the area's scale minus 1 in each axis, centred on the
            // area, with 1e-4 of slack. For example, a scale x of 5 holds any x within 2 of the
            // centre.
            if (std::abs(at.x - area.position.x) <= (area.scale.x - 1.0f) / 2.0f + 1e-4f &&
                std::abs(at.z - area.position.z) <= (area.scale.z - 1.0f) / 2.0f + 1e-4f)
                return name;
        }
        return "";
    }
};

TEST_F(MoleTest, ItsDigAreasBelongToTheirNearestBuilding)
{
    // The scene holds boxes outside the dig group, and they must not be counted as dig areas.
    ASSERT_EQ(digging().areas.size(), 3u) << "only the boxes of the dig group";
    // The counts are indexed by building: two areas for building 0, one for building 1, and none
    // for the other two.
    EXPECT_EQ(digging().area_counts, (std::array<std::uint32_t, 4>{2, 1, 0, 0}));
}

TEST_F(MoleTest, RisesThenDivesOnAHitAndComesUpAtTheBuildingOfTheHittersCounter)
{
    struct Case {
        const char* hitter;
        std::uint32_t number;
        std::vector<std::string> areas; // where it may come up
    };
    // The number is the hitter the digging state should record for that holder's name, and the
    // areas are the ones that belong to that player's counter building.
    const Case cases[] = {
        {"Player3", 3, {"RedArea", "RedArea2"}}, // counter 1: the red house, building 0
        {"Player1", 1, {"BlueArea"}},            // counter 2: the blue house
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitter);
        // Restarting inside the loop gives the second case a fresh mole whose rise timing is
        // measured again from the start.
        TearDown();
        SetUp();
        // From its rest height down to the low height, then up over the get-out time.
        const std::uint64_t rise = frames_until([&] { return up(); }, 120);
        EXPECT_NEAR(static_cast<double>(rise), 30.0, 2.0);
        run_frames(30);
        EXPECT_TRUE(up()) << "it stays up";

        swing(c.hitter);
        run_frame();
        // One frame after the contact, surfacing is off and the hitter's number is recorded before
        // the dive begins.
        EXPECT_FALSE(digging().surfacing);
        EXPECT_EQ(digging().hitter, c.number);
        const std::uint64_t dive = frames_until([&] { return height() <= LOW + 1e-3f; }, 120);
        EXPECT_NEAR(static_cast<double>(dive), 30.0, 2.0);
        ASSERT_TRUE(wait_until_moved());
        const std::string area = area_holding_mole();
        EXPECT_NE(std::find(c.areas.begin(), c.areas.end(), area), c.areas.end()) << "came up in \"" << area << "\"";
        // The hitter is cleared by the time the mole has moved and is surfacing again.
        EXPECT_EQ(digging().hitter, 0u);
        wait_until_up();
    }
}

TEST_F(MoleTest, OnlyAGhostSphereOnAPlayersPartCountsAsAHit)
{
    struct Case {
        const char* name;
        std::string holder;
        int tag;
        bool ghost;
        const char* shape;
        bool dives;
        std::uint32_t hitter;
        std::string renamed = "";
    };
    // In the first five cases the mole dives and only the holder's name varies, and of those names
    // only "Player4" records a hitter. Each of the last three cases changes one thing (a solid
    // collider, a box shape, or a tag other than 2), and none of them dives.
    const Case cases[] = {
        {"a player's swing", "Player4", 2, true, "SphereCollider", true, 4},
        {"a fifth player's", "Player12", 2, true, "SphereCollider", true, 0},
        {"a name without a number", "Playerx", 2, true, "SphereCollider", true, 0},
        {"a name too short for a number", "P1", 2, true, "SphereCollider", true, 0},
        // The short name sits where a longer one was, whose seventh character is a 3.
        {"a short name in a long name's place", "Player3 of the long name", 2, true, "SphereCollider", true, 0, "P1"},
        {"a solid sphere", "Player4", 2, false, "SphereCollider", false, 0},
        {"a ghost box", "Player4", 2, true, "BoxCollider", false, 0},
        {"not on a player", "Player4", 5, true, "SphereCollider", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        wait_until_up();
        swing(c.holder, c.tag, c.ghost, c.shape, c.renamed);
        run_frames(2);
        EXPECT_EQ(!digging().surfacing, c.dives);
        EXPECT_EQ(digging().hitter, c.hitter);
    }

    // A ghost sphere on a player itself, not on a part of it.
    TearDown();
    SetUp();
    wait_until_up();
    // The ghost sphere sits on the tagged object itself, with no Swing child, and the mole stays
    // surfacing.
    add_object(R"({"name": "Player2", "tag": 2, "transform": {"position": [-2, 0.5, 0.8], "scale": [1, 1, 1],
                   "rotation": [1, 0, 0, 0]}, "components": [{"type": "SphereCollider", "properties": {"Ghost": true}}]})");
    run_frames(2);
    EXPECT_TRUE(digging().surfacing);
}

TEST_F(MoleTest, ACounterThatNamesNoBuildingSendsItUpAsAfterNobodysHit)
{
    for (std::uint32_t counter : {0u, 5u}) {
        SCOPED_TRACE(counter);
        TearDown();
        SetUp();
        // The counter is set before the hit, and neither 0 nor 5 leads to a building with dig
        // areas.
        digging().mPlayer2CounterTo = counter;
        wait_until_up();
        swing("Player2");
        ASSERT_TRUE(wait_until_moved());
        // No area here belongs to no building: the mole comes up at the origin.
        EXPECT_EQ(mole().transform().position, glm::vec3(0.0f, LOW, 0.0f));
    }
}

TEST_F(MoleTest, ItsQuakeShakesMaterialsOutOfBuildingsInReachAndTheCameraWithinItsBand)
{
    // Marking the first recipe element delivered in both houses gives the quake something to shake
    // out of each house.
    for (Building* house : {&component<Building>("RedHouse"), &component<Building>("BlueHouse")})
        house->recipe.mElements[0].delivered = true;
    EventLog<EarthQuakeEvent> quakes;
    wait_until_up();
    const glm::vec3 camera_start = object("Camera").transform().position;
    // The flag starts the quake in the next frame, and the checks below expect the switch to
    // EarthQuakeState to clear it again.
    digging().test = true;
    run_frame();
    ASSERT_EQ(&state(), &EarthQuakeState::TYPE);
    EXPECT_FALSE(digging().test);
    ASSERT_EQ(quakes.count(), 1u);
    EXPECT_FLOAT_EQ(quakes.events[0].radius, 6.0f) << "the radius itself, though the reach is √3 times it";
    EXPECT_FLOAT_EQ(quakes.events[0].shake_time, 1.0f);
    EXPECT_EQ(quakes.events[0].centre, mole().transform().position);

    float lowest = camera_start.y;
    float highest = camera_start.y;
    // Each frame, the lambda records the camera's lowest and highest y and checks that z stays
    // within 0.6 of the start. It stops once digging resumes.
    const std::uint64_t shaking = frames_until([&] {
        const glm::vec3 camera = object("Camera").transform().position;
        lowest = std::min(lowest, camera.y);
        highest = std::max(highest, camera.y);
        EXPECT_LE(std::abs(camera.z - camera_start.z), 0.5f + 0.1f + 1e-4f);
        return &state() == &DiggingState::TYPE;
    }, 200);
    EXPECT_NEAR(static_cast<double>(shaking), 60.0, 2.0) << "about the shake time";
    EXPECT_GT(highest, camera_start.y);
    EXPECT_LE(highest, camera_start.y + 0.5f + 0.1f + 1e-4f);
    EXPECT_GE(lowest, camera_start.y - 0.5f - 0.1f - 1e-4f);
    // The red house, 8.4 away, is within √3 · 6; the blue one, 12.3 away, is not.
    EXPECT_FALSE(component<Building>("RedHouse").recipe.mElements[0].delivered);
    EXPECT_TRUE(component<Building>("BlueHouse").recipe.mElements[0].delivered);
    // Exactly one loose material object exists, which is the one shaken out of the red house.
    EXPECT_EQ(all_with<BuildingMaterial>().size(), 1u);
    EXPECT_TRUE(up()) << "and the mole is still up";
}

TEST_F(MoleTest, AQuakeEndsWhenItsBandsShrinkPastNothingInOneStep)
{
    auto& quake = *machine().get_state<EarthQuakeState>();
    // Steps of 0.24 of the band take it from 0.05 straight to -0.19.
    quake.stopStart = 0.07f;
    quake.Yinterval = {1.0f, -1.0f};
    wait_until_up();
    digging().test = true;
    run_frame();
    ASSERT_EQ(&state(), &EarthQuakeState::TYPE);
    // Even with a step that overshoots zero, the quake must end near 60 frames rather than running
    // on to the 200-frame limit.
    EXPECT_NEAR(static_cast<double>(frames_until([&] { return &state() == &DiggingState::TYPE; }, 200)), 60.0, 3.0);
}

TEST_F(MoleTest, AHitDuringAQuakeSendsItDownOnceDiggingResumesButItsHitterIsForgotten)
{
    wait_until_up();
    digging().test = true;
    run_frame();
    ASSERT_EQ(&state(), &EarthQuakeState::TYPE);
    swing("Player1"); // counter 2: the blue house, had the hit counted
    run_frame();
    EXPECT_EQ(digging().hitter, 1u) << "the hit is heard in the quake";
    ASSERT_LE(frames_until([&] { return &state() == &DiggingState::TYPE; }, 200), 200u);
    // The return to digging forgets the hitter, yet the dive still happens, so the mole comes up
    // at the origin as it does after a hit with no counter.
    EXPECT_EQ(digging().hitter, 0u);
    EXPECT_FALSE(digging().surfacing) << "down it goes";
    ASSERT_TRUE(wait_until_moved());
    EXPECT_EQ(mole().transform().position, glm::vec3(0.0f, LOW, 0.0f)) << "up as after nobody's hit";
}

TEST_F(MoleTest, ADiveStartsAfreshOnlyWhenTheMoleStandsAboveItsHighHeight)
{
    struct Case {
        const char* what;
        float above_high;
        double dive_frames;
    };
    const Case cases[] = {
        {"above: a whole dive", 0.005f, 30.0},
        // The rise's progress carries on into the dive, which is over at once.
        {"up, but just below", -0.005f, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        wait_until_up();
        // Both heights count as up under the 0.01 slack in up(), and the frame that follows must
        // leave the height untouched.
        mole().transform().position.y = HIGH + c.above_high;
        run_frame();
        EXPECT_FLOAT_EQ(height(), HIGH + c.above_high) << "it counts as up";
        swing("Player3");
        run_frame();
        ASSERT_FALSE(digging().surfacing);
        // A fresh dive takes about 30 frames, while a dive begun from just below HIGH is over in
        // about one frame.
        EXPECT_NEAR(static_cast<double>(frames_until([&] { return height() <= LOW + 1e-3f; }, 120)), c.dive_frames, 2.0);
    }
}

TEST_F(MoleTest, AMoleThatStartsInItsQuakeDigsWhenTheQuakeIsOver)
{
    // The scene's own mole is removed so that only the mole built below, which starts in its
    // quake, is running.
    object("Mole").destroy();
    run_frame();
    core::GameObject& quaking = add_object(R"({
        "name": "QuakingMole",
        "transform": {"position": [-2, -0.5, 0], "scale": [1, 1, 1], "rotation": [1, 0, 0, 0]},
        "components": [{"type": "MoleSM", "properties": {
            "States": [
                {"type": "DiggingState", "properties": {"GetOutTime": 0.5, "TimeTillEarthquake": 1000}},
                {"type": "EarthQuakeState", "properties": {"shakeTime": 1, "stopStart": 0.5, "Yinterval": [0.5, -0.5]}}
            ],
            "StartState": "EarthQuakeState"}}]})");
    // This mole is watched through its own machine, because state() and the other fixture helpers
    // all read the object named Mole.
    const MoleSM& quaking_machine = *quaking.get<MoleSM>();
    const glm::vec3 camera_start = object("Camera").transform().position;
    const std::uint64_t shaking =
        frames_until([&] { return &quaking_machine.get_current_state()->type() == &DiggingState::TYPE; }, 300);
    EXPECT_NEAR(static_cast<double>(shaking), 60.0, 2.0) << "about the shake time";
    // With TimeTillEarthquake at 1000, it stays digging for another 60 frames. In that time the
    // camera returns to within 0.6 of its start and the mole, with GetOutTime 0.5, comes up.
    run_frames(60);
    EXPECT_EQ(&quaking_machine.get_current_state()->type(), &DiggingState::TYPE);
    EXPECT_LE(glm::distance(object("Camera").transform().position, camera_start), 0.5f + 0.1f + 1e-4f)
        << "the shaking is over";
    EXPECT_GE(quaking.transform().position.y, HIGH - 0.01f) << "and the mole has come up";
}

TEST_F(MoleTest, TimesOfZeroMoveAndEndAtOnce)
{
    // With both times at zero, the test expects the mole up in one frame and down two frames after
    // the hit, and it checks that the camera position stays finite.
    digging().mGetOutTime = 0.0f;
    machine().get_state<EarthQuakeState>()->stopStart = 0.0f;
    EXPECT_EQ(frames_until([&] { return up(); }, 10), 1u) << "no time to get out: up at once";
    swing("Player3");
    EXPECT_EQ(frames_until([&] { return height() <= LOW; }, 10), 2u) << "the hit, then down at once";
    ASSERT_TRUE(wait_until_moved());
    wait_until_up();

    digging().test = true;
    run_frame();
    // The shaking dies away in no time once the shake time is over.
    EXPECT_NEAR(static_cast<double>(frames_until([&] { return &state() == &DiggingState::TYPE; }, 200)), 61.0, 2.0);
    EXPECT_TRUE(is_finite(object("Camera").transform().position));
    EXPECT_TRUE(up());
}

TEST_F(MoleTest, WithoutACameraTheQuakeIsToldOnceAndStillRuns)
{
    // With the camera gone, two quakes still run to their end, and exactly one message box
    // mentioning the camera is shown across both.
    object("Camera").destroy();
    wait_until_up();
    for (int quake = 0; quake < 2; ++quake) {
        digging().test = true;
        run_frame();
        ASSERT_EQ(&state(), &EarthQuakeState::TYPE);
        EXPECT_LE(frames_until([&] { return &state() == &DiggingState::TYPE; }, 200), 200u);
    }
    ASSERT_EQ(message_boxes.size(), 1u);
    EXPECT_NE(message_boxes[0].find("camera"), std::string::npos);
}

} // namespace
} // namespace test
