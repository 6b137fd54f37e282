/*
 * Stands a trebuchet with a TrebuchetSM on a ground scene and checks its cycle of states: Rotating
 * turns it toward the next building, Locked waits, Shooting flies a bomb that touched it onto that
 * building, and OutOfOrder fills the rest of the lock before it turns again. The tests advance
 * frames and read the current state's rtti type and target_index. fly follows a shot to its end,
 * locks records the slot at each entry into Locked, and build_with_buildings replaces the level
 * with buildings placed by hand. Each case rebuilds the scene with TearDown and SetUp, so that
 * every case starts from the first Rotating state.
 */
#include "ground_scene.h"

#include "hazards/earth_quake_event.h"
#include "hazards/trebuchet_locked.h"
#include "hazards/trebuchet_out_of_order.h"
#include "hazards/trebuchet_rotating.h"
#include "hazards/trebuchet_shooting.h"
#include "hazards/trebuchet_sm.h"
#include "player/pick_event.h"

#include <corvane/event/dispatcher.h>
#include <corvane/event/event_handler.h>
#include <corvane/physics/rigid_body.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace test {
namespace {

// The trebuchet's own position, matching the transform in TREBUCHET_OBJECT below.
const glm::vec3 TREBUCHET(0.0f, 1.5f, 0.0f);
// RED and BLUE are the points the trebuchet turns to and shoots at in the loaded level; the tests
// check its facing and landings against them.
const glm::vec3 RED(-10.0f, 2.0f, 10.0f);
const glm::vec3 BLUE(10.0f, 2.0f, 10.0f);

// The trebuchet under test: a turn of 1 s, locks of 3 s, shots of 1 s rising half their way.
const char* const TREBUCHET_OBJECT = R"({
    "name": "Trebuchet",
    "transform": {"position": [0, 1.5, 0], "scale": [2, 3, 2], "rotation": [1, 0, 0, 0]},
    "components": [
        {"type": "BoxCollider", "properties": {"Size": [1, 1, 1]}},
        {"type": "TrebuchetSM", "properties": {
            "States": [
                {"type": "Rotating", "properties": {"RotateDuration": 1,
                    "RotateStartSound": {"Sound": "TrebuchetTurn", "Volume": 1},
                    "RotateLoopSound": {"Sound": "TrebuchetTurnLoop", "Volume": 1}}},
                {"type": "Locked", "properties": {"LockDuration": 3}},
                {"type": "Shooting", "properties": {"ShotDuration": 1, "ShotHeightToHorizontalDistanceRatio": 2}},
                {"type": "OutOfOrder"}
            ],
            "StartState": "Rotating"}}
    ]})";

class TrebuchetTest : public GroundScene {
protected:
    void SetUp() override
    {
        GroundScene::SetUp();
        load("trebuchet.json");
        // The trebuchet is added after the level has loaded.
        add_object(TREBUCHET_OBJECT);
    }

    core::GameObject& trebuchet() const { return object("Trebuchet"); }
    TrebuchetSM& machine() const { return component<TrebuchetSM>("Trebuchet"); }
    // States are identified by their rtti type, and every comparison below uses the address of
    // that type.
    const rtti::Type& state() const { return machine().get_current_state()->type(); }
    template <class S>
    std::uint64_t frames_until_state(std::uint64_t limit = 600)
    {
        // Each state class has a single static TYPE, so comparing addresses is enough to tell
        // which state is current.
        return frames_until([&] { return &state() == &S::TYPE; }, limit);
    }
    // The way the trebuchet faces over the ground.
    glm::vec2 facing() const
    {
        // The vertical part of forward is dropped and the rest normalized, which compares headings
        // over the ground only.
        const glm::vec3 forward = trebuchet().transform().forward();
        return glm::normalize(glm::vec2(forward.x, forward.z));
    }
    static glm::vec2 way_to(const glm::vec3& point)
    {
        // Measured from the trebuchet's x and z; its height plays no part.
        return glm::normalize(glm::vec2(point.x - TREBUCHET.x, point.z - TREBUCHET.z));
    }
    // A bomb of the data touching the trebuchet's side.
    core::ObjectPtr bomb_at_the_side() { return spawn("Bomb", {1.3f, 0.5f, 0.0f}); }
    // Flies the next shot to its end; the bomb's highest point.
    float fly(const core::ObjectPtr& bomb)
    {
        // The start height is the first candidate for the maximum. The bomb is checked on every
        // frame because it may be destroyed during the flight.
        float highest = bomb->transform().position.y;
        frames_until([&] {
            if (bomb)
                highest = std::max(highest, bomb->transform().position.y);
            // Stops as soon as the state is anything but Shooting, whether the shot ended by
            // landing or by breaking off.
            return &state() != &Shooting::TYPE;
        });
        return highest;
    }
    // A scene of the trebuchet alone with `count` tag-7 objects on a circle around it, or with
    // one at a point of its own (where the trebuchet stands, say).
    void build_with_buildings(int count, std::optional<glm::vec3> lone = std::nullopt)
    {
        // Only GroundScene::SetUp is run, not the fixture's own SetUp, so trebuchet.json is not
        // loaded and these buildings are the only targets.
        TearDown();
        GroundScene::SetUp();
        const auto add_building = [this](const std::string& name, const glm::vec3& at) {
            std::ostringstream text;
            text << R"({"name": ")" << name << R"(", "tag": 7, "transform": {"position": [)" << at.x << ", " << at.y
                 << ", " << at.z << R"(], "scale": [1, 1, 1], "rotation": [1, 0, 0, 0]}})";
            add_object(text.str());
        };
        for (int i = 0; i < count; ++i) {
            // Each building is 1.2 radians further round a circle of radius 10 at height 2.
            // Building0 stands at (0, 2, 10), and Building1 at about (9.32, 2, 3.62).
            const float angle = 1.2f * static_cast<float>(i);
            add_building("Building" + std::to_string(i), {10.0f * std::sin(angle), 2.0f, 10.0f * std::cos(angle)});
        }
        if (lone)
            add_building("Lone", *lone);
        // The trebuchet is added last, after every building is already in the scene.
        add_object(TREBUCHET_OBJECT);
    }
    // The slot of each lock, over the frames.
    std::vector<std::size_t> locks(std::uint64_t frames)
    {
        std::vector<std::size_t> slots;
        // States are compared as pointers, so a transition is seen only when the current state
        // object changes.
        const SM::State* before = machine().get_current_state();
        for (std::uint64_t i = 0; i < frames; ++i) {
            run_frame();
            const SM::State* now = machine().get_current_state();
            // target_index is read on the frame Locked is entered, which is the slot the trebuchet
            // has just turned to.
            if (now != before && &now->type() == &Locked::TYPE)
                slots.push_back(machine().target_index);
            before = now;
        }
        return slots;
    }
};

TEST_F(TrebuchetTest, TurnsFromBuildingToBuildingAndLocksOnEach)
{
    // Right after setup the trebuchet already faces RED, with no frames run.
    EXPECT_NEAR(glm::distance(facing(), way_to(RED)), 0.0f, 1e-3f) << "aims at the first building at once";
    // The index already points at the next target, BLUE, before the first turn.
    EXPECT_EQ(machine().target_index, 1u) << "and turns to the next";
    // A RotateDuration of 1 s takes about 60 frames.
    EXPECT_NEAR(static_cast<double>(frames_until_state<Locked>()), 60.0, 2.0);
    EXPECT_NEAR(glm::distance(facing(), way_to(BLUE)), 0.0f, 0.05f);
    // A LockDuration of 3 s with no bomb takes about 180 frames before the next turn.
    EXPECT_NEAR(static_cast<double>(frames_until_state<Rotating>()), 180.0, 2.0);
    EXPECT_NEAR(static_cast<double>(frames_until_state<Locked>()), 60.0, 2.0);
    // With two buildings the index wraps from 1 back to 0.
    EXPECT_EQ(machine().target_index, 0u);
    EXPECT_NEAR(glm::distance(facing(), way_to(RED)), 0.0f, 0.05f);
}

TEST_F(TrebuchetTest, EveryTurnEndsFacingTheBuildingItLocksOn)
{
    struct Case {
        const char* what;
        float seconds;
        std::uint64_t frames; // the turn's; 0 for one that outlasts the test
    };
    // Frame counts at 60 a second: 0.02 s is 1.2 frames and ends on the second frame; a zero,
    // negative, subnormal or sub-frame duration ends on the first.
    const Case cases[] = {
        {"a turn of a second", 1.0f, 60},
        {"one shorter than the smallest normal float", 1e-39f, 1},
        {"one shorter than a frame", 0.01f, 1},
        {"one of a frame and a fifth", 0.02f, 2},
        {"one of no time", 0.0f, 1},
        {"a negative one", -1.0f, 1},
        {"the largest float", std::numeric_limits<float>::max(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // From the blue building back to the red one.
        frames_until_state<Locked>();
        // The duration is set while the trebuchet is locked, so the next turn, from BLUE back to
        // RED, is the one that uses it.
        machine().get_state<Rotating>()->mRotateDuration = std::chrono::duration<float>(c.seconds);
        frames_until_state<Rotating>();
        // The exact rotation that aim_at gives for RED is what the turn must end on.
        const glm::quat aim = machine().aim_at(RED);
        if (c.frames == 0) {
            run_frames(120);
            EXPECT_EQ(&state(), &Rotating::TYPE);
            EXPECT_NEAR(glm::distance(facing(), way_to(BLUE)), 0.0f, 1e-3f) << "barely started";
            continue;
        }
        EXPECT_NEAR(static_cast<double>(frames_until_state<Locked>()), static_cast<double>(c.frames), 1.0);
        const glm::quat rotation = trebuchet().transform().rotation;
        // Even a zero, negative or subnormal duration has to leave a finite rotation.
        ASSERT_TRUE(std::isfinite(glm::length(rotation)));
        // q and -q are one rotation.
        EXPECT_NEAR(std::min(glm::length(rotation - aim), glm::length(rotation + aim)), 0.0f, 1e-5f);
    }
}

TEST_F(TrebuchetTest, ShootsABombThatTouchesItOntoItsBuildingOnAnArc)
{
    frames_until_state<Locked>();
    run_frames(30);
    // The bomb is spawned half a second into the lock, against the trebuchet's side.
    const core::ObjectPtr bomb = bomb_at_the_side();
    auto& body = *bomb->get<phy::RigidBody>();
    // Gravity scale, friction and mass are saved so they can be compared once the shot is over.
    const float gravity = body.gravity_scale();
    const float friction = body.mFriction;
    const float mass = body.mMass;
    // A single frame is enough for the touch to start the shot.
    run_frame();
    ASSERT_EQ(&state(), &Shooting::TYPE);
    EXPECT_EQ(bomb->transform().position, TREBUCHET) << "launched from the trebuchet";

    run_frames(30);
    EXPECT_EQ(body.gravity_scale(), 0.0f) << "the flight alone moves it";
    const float highest = fly(bomb);
    // Half the way up to 2 · 10√2 / 2 above the middle height, then down onto the building.
    EXPECT_NEAR(highest, (TREBUCHET.y + BLUE.y) / 2.0f + 10.0f * std::sqrt(2.0f) / 2.0f, 0.2f);
    EXPECT_NEAR(glm::distance(bomb->transform().position, BLUE), 0.0f, 0.3f);
    EXPECT_EQ(&state(), &OutOfOrder::TYPE);
    EXPECT_TRUE(body.is_dynamic());
    EXPECT_EQ(body.gravity_scale(), gravity) << "what the shot changed is given back";
    EXPECT_EQ(body.mFriction, friction);
    EXPECT_EQ(body.mMass, mass);

    // Locked half a second, flown a second: out of order for the other second and a half.
    EXPECT_NEAR(static_cast<double>(frames_until_state<Rotating>()), 90.0, 3.0);
}

TEST_F(TrebuchetTest, AQuakeCloserThanItsRadiusPutsItOutOfOrder)
{
    struct Case {
        const char* name;
        float distance;
        bool locked;
        bool broken;
    };
    // The quake's first argument, 3, is the radius the cases are measured against. A distance of
    // 2.9 is inside it, while exactly 3 is not. Turning ignores the quake.
    const Case cases[] = {
        {"close, while locked", 2.9f, true, true},
        {"exactly at the radius", 3.0f, true, false},
        {"close, while turning", 1.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.locked)
            frames_until_state<Locked>();
        run_frames(30);
        const rtti::Type& before = state();
        event::dispatcher::dispatch(EarthQuakeEvent(3.0f, 1.0f, TREBUCHET + glm::vec3(c.distance, 0.0f, 0.0f)));
        EXPECT_EQ(&state(), c.broken ? &OutOfOrder::TYPE : &before);
        // The 150 frames are the 180 of the lock less the 30 already run.
        if (c.broken) {
            // For the rest of the lock.
            EXPECT_NEAR(static_cast<double>(frames_until_state<Rotating>()), 150.0, 2.0);
        }
    }
}

TEST_F(TrebuchetTest, AnyNumberOfBuildingsTurnsItAsFarAsThereAreSome)
{
    // With no buildings the trebuchet stays in Rotating, never locks, and does not move.
    build_with_buildings(0);
    const glm::quat still = trebuchet().transform().rotation;
    EXPECT_TRUE(locks(600).empty()) << "nothing to turn to";
    EXPECT_EQ(&state(), &Rotating::TYPE);
    EXPECT_EQ(trebuchet().transform().rotation, still);

    build_with_buildings(1);
    // Each cycle is 60 frames of turning and 180 of lock, so locks start near frames 60, 300, 540
    // and 780: four in 900.
    EXPECT_EQ(locks(900), (std::vector<std::size_t>{0, 0, 0, 0})) << "again and again on the one building";

    build_with_buildings(6);
    // Locks near frames 60, 300, 540, 780 and 1020 give five slots. The index goes back to 0 after
    // 3, so only four of the six buildings are used.
    EXPECT_EQ(locks(1100), (std::vector<std::size_t>{1, 2, 3, 0, 1})) << "the first four";

    // A building gone is skipped at the turn.
    build_with_buildings(3);
    object("Building2").destroy();
    // Locks near frames 60, 300 and 540. Slot 2 is gone, so after 1 the turn goes straight back to
    // 0.
    EXPECT_EQ(locks(600), (std::vector<std::size_t>{1, 0, 1}));
}

TEST_F(TrebuchetTest, AnOldBombsEndNoLongerEndsALaterShot)
{
    frames_until_state<Locked>();
    const core::ObjectPtr first = bomb_at_the_side();
    run_frame();
    fly(first);
    // The first bomb survives its landing and lies at BLUE.
    ASSERT_TRUE(first) << "lying at the blue target";

    frames_until_state<Locked>();
    const core::ObjectPtr second = bomb_at_the_side();
    run_frame();
    ASSERT_EQ(&state(), &Shooting::TYPE);
    run_frames(20);
    // Destroying the first bomb partway through the second shot must not end that shot.
    first->destroy();
    run_frames(5);
    EXPECT_EQ(&state(), &Shooting::TYPE) << "the second bomb flies on";
    fly(second);
    EXPECT_NEAR(glm::distance(second->transform().position, RED), 0.0f, 0.3f);
}

TEST_F(TrebuchetTest, ABombGoneInFlightEndsTheShot)
{
    frames_until_state<Locked>();
    const core::ObjectPtr bomb = bomb_at_the_side();
    run_frames(20);
    // The bomb is destroyed 20 frames after it was placed, while it is in the air.
    bomb->destroy();
    run_frames(2);
    EXPECT_EQ(&state(), &OutOfOrder::TYPE);
    // No action queues are left on the trebuchet once the shot breaks off.
    EXPECT_FALSE(trebuchet().has_action_queues()) << "the rest of the flight is dropped";
}

TEST_F(TrebuchetTest, ATrebuchetGoneMidShotIsNeverCalledBack)
{
    frames_until_state<Locked>();
    const core::ObjectPtr bomb = bomb_at_the_side();
    run_frames(20);
    // The trebuchet is removed partway through the shot, and the bomb afterwards. The test passes
    // if the frames after that run through and the bomb is gone.
    trebuchet().destroy();
    run_frames(2);
    bomb->destroy();
    run_frames(2);
    EXPECT_FALSE(bomb);
}

TEST_F(TrebuchetTest, APlayerCarryingTheBombLetsGoOfItFirst)
{
    // The player is spawned first and given two frames before the bomb appears.
    const PlayerParts carrier = player_parts(*spawn("Player", {4.0f, 1.0f, 0.0f}));
    run_frames(2);
    const core::ObjectPtr bomb = spawn("Bomb", {4.0f, 3.0f, 0.0f});
    bomb->event_handler().handle(PickEvent(carrier.sensor)); // as the action button offers it
    ASSERT_EQ(carrier.carried(), bomb.get());
    frames_until_state<Locked>();
    // Right against the trebuchet: the bomb above the player's head reaches into it.
    carrier.object->transform().position = glm::vec3(1.2f, 1.0f, 0.0f);
    // Moving the player against the trebuchet starts the shot within five frames.
    EXPECT_LE(frames_until_state<Shooting>(5), 5u);
    EXPECT_EQ(carrier.carried(), nullptr);
    // The player's own carrying flag is cleared as well, not only the sensor's hold.
    EXPECT_FALSE(carrier.properties->carrying);
    fly(bomb);
    EXPECT_NEAR(glm::distance(bomb->transform().position, BLUE), 0.0f, 0.3f) << "the hands no longer hold it back";
}

TEST_F(TrebuchetTest, TheApexFollowsTheRatioDownToItsFloorButNeverOffToNoEnd)
{
    const float across = 10.0f * std::sqrt(2.0f); // to the blue building
    const float middle = (TREBUCHET.y + BLUE.y) / 2.0f;
    const glm::vec3 overhead = TREBUCHET + glm::vec3(0.0f, 10.0f, 0.0f);
    struct Case {
        const char* what;
        float ratio;
        glm::vec3 target;
        float apex;
    };
    // These apexes follow from the middle height plus across divided by the ratio. For 2 that is
    // 1.75 + 7.07; for −200 it is 1.75 − 0.0707. For −1 it would be 1.75 − 14.14, but it is held
    // at the floor of 1.5 + 0.1 = 1.6.
    const Case cases[] = {
        {"a positive ratio raises it", 2.0f, BLUE, middle + across / 2.0f},
        {"a negative one lowers it", -200.0f, BLUE, middle - across / 200.0f},
        {"down to just above the trebuchet", -1.0f, BLUE, TREBUCHET.y + 0.1f},
        {"a ratio of 0 gives no rise", 0.0f, BLUE, middle},
        {"nor does one so small that the rise has no size", 1e-39f, BLUE, middle},
        {"nor a ratio of 0 with the target straight above", 0.0f, overhead, (TREBUCHET.y + overhead.y) / 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The BLUE cases use the usual level. The overhead case uses a lone building 10 straight
        // above the trebuchet, which puts the middle at (1.5 + 11.5)/2 = 6.5.
        if (c.target == BLUE) {
            TearDown();
            SetUp();
        } else {
            build_with_buildings(0, c.target);
        }
        machine().get_state<Shooting>()->mShotHeightToHorizontalDistanceRatio = c.ratio;
        frames_until_state<Locked>();
        const core::ObjectPtr bomb = bomb_at_the_side();
        run_frame();
        ASSERT_EQ(&state(), &Shooting::TYPE);
        // Up to the apex in the first half of the flight, down from it in the second.
        std::vector<float> heights;
        // The bomb's height is sampled once per frame until the shot ends.
        frames_until([&] {
            heights.push_back(bomb->transform().position.y);
            return &state() != &Shooting::TYPE;
        });
        // A one-second flight should give close to 60 samples. Fewer than 58 would make the middle
        // sample a poor stand for the apex.
        ASSERT_GE(heights.size(), 58u);
        // The sample halfway through the flight is taken as the apex.
        EXPECT_NEAR(heights[heights.size() / 2], c.apex, 0.02f);
        EXPECT_TRUE(is_finite(bomb->transform().position));
        EXPECT_NEAR(glm::distance(bomb->transform().position, c.target), 0.0f, 0.3f);
    }
}

TEST_F(TrebuchetTest, AnArcUpToNearTheLargestFloatStillLandsOnItsBuilding)
{
    // The rise is a number, 10√2 / 1e-30: the fall's last step must not pass the target by as much.
    machine().get_state<Shooting>()->mShotHeightToHorizontalDistanceRatio = 1e-30f;
    frames_until_state<Locked>();
    const core::ObjectPtr bomb = bomb_at_the_side();
    run_frame();
    ASSERT_EQ(&state(), &Shooting::TYPE);
    // With a ratio of 1e-30, 14.14 / 1e-30 puts the apex near 1.4e31, so the highest point must
    // pass 1e30.
    EXPECT_GT(fly(bomb), 1e30f);
    EXPECT_NEAR(glm::distance(bomb->transform().position, BLUE), 0.0f, 0.3f);
}

TEST_F(TrebuchetTest, FlatShotsAndABuildingAtTheTrebuchetGiveNoBrokenNumbers)
{
    for (float ratio : {0.0f, -1.0f}) {
        SCOPED_TRACE(ratio);
        TearDown();
        SetUp();
        machine().get_state<Shooting>()->mShotHeightToHorizontalDistanceRatio = ratio;
        frames_until_state<Locked>();
        const core::ObjectPtr bomb = bomb_at_the_side();
        run_frame();
        // No rise above the middle height, or a lower apex: the highest point is the building's.
        EXPECT_NEAR(fly(bomb), BLUE.y, 0.05f);
        EXPECT_NEAR(glm::distance(bomb->transform().position, BLUE), 0.0f, 0.3f);
    }

    // The lone building stands exactly where the trebuchet stands, so there is no direction over
    // the ground in which to face it.
    build_with_buildings(0, TREBUCHET);
    EXPECT_TRUE(std::isfinite(trebuchet().transform().rotation.w)) << "no way to face what stands in its place";
    frames_until_state<Locked>();
    const core::ObjectPtr bomb = bomb_at_the_side();
    run_frame();
    fly(bomb);
    EXPECT_EQ(&state(), &OutOfOrder::TYPE);
    EXPECT_TRUE(is_finite(bomb->transform().position));
    // Back where it left, pushed out of the trebuchet's box.
    EXPECT_LE(glm::distance(bomb->transform().position, TREBUCHET), 1.5f);
    EXPECT_TRUE(std::isfinite(trebuchet().transform().rotation.w));
}

} // namespace
} // namespace test
