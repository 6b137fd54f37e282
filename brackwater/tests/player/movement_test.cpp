#include "player_scene.h"

#include "player/attack_state.h"
#include "player/idle_state.h"
#include "player/running_anim.h"
#include "player/stunned_state.h"

#include <corvane/application/time.h>
#include <corvane/input/testing.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace test {
namespace {

// In the fixtures the camera looks along +z, tilted down at the field: W moves along +z, D along -x.
class MovementTest : public OnePlayerScene {
protected:
    float speed() const { return glm::length(glm::vec2(p.body->velocity().x, p.body->velocity().z)); }
    glm::vec2 facing() const
    {
        const glm::vec3 forward = p.object->transform().forward();
        return {forward.x, forward.z};
    }
    // Walks along +z until the ramp is at the top.
    void walk_forward_at_top_speed()
    {
        input::testing::press_key(Key::W);
        run_frames(45);
        ASSERT_NEAR(speed(), p.free_movement->mWalkVelocity, 1e-3f);
    }
};

TEST_F(MovementTest, TheSpeedRampsFromFifteenPercentToTheTopIn41Frames)
{
    input::testing::press_key(Key::W);
    run_frame();
    EXPECT_NEAR(speed(), std::pow(0.15f, 1.5f) * 10.0f, 1e-4f) << "a start moves at 5.8 % of the top speed";
    EXPECT_NEAR(p.body->velocity().z, speed(), 1e-4f);
    EXPECT_EQ(&p.inner_state(), &RunningAnim::TYPE);
    const std::uint64_t to_top = 1 + frames_until([&] { return p.free_movement->speed_factor == 1.0f; });
    EXPECT_EQ(to_top, 41u) << "(1 - 0.15) / 1.3 s";
    EXPECT_NEAR(speed(), 10.0f, 1e-4f);
}

TEST_F(MovementTest, RunningHoldsThirteenAndLettingGoRaisesOneEndOfRunning)
{
    walk_forward_at_top_speed();
    input::testing::press_key(Key::G);
    run_frame();
    EXPECT_TRUE(p.free_movement->running);
    EXPECT_NEAR(speed(), 13.0f, 1e-3f);
    EXPECT_EQ(p.free_movement->current_velocity, p.free_movement->mRunVelocity);

    input::testing::release_key(Key::G);
    run_frame();
    EXPECT_FALSE(p.free_movement->running);
    EXPECT_FALSE(p.stamina->running);
    EXPECT_EQ(p.free_movement->current_velocity, p.free_movement->mWalkVelocity);
    run_frame();
    EXPECT_NEAR(speed(), 10.0f, 1e-3f);
}

TEST_F(MovementTest, ReleasingSlidesAQuarterSecondThenBrakesEveryFrame)
{
    struct Case {
        float brake_factor;
        std::uint64_t frames_to_stop; // from the release to the input's stopped mark (below 0.1)
    };
    for (const Case c : {Case{0.0f, 16}, Case{0.85f, 44}}) {
        SCOPED_TRACE(c.brake_factor);
        p.free_movement->mBrakeV = c.brake_factor;
        walk_forward_at_top_speed();
        input::testing::release_key(Key::W);
        run_frames(14);
        EXPECT_NEAR(speed(), 10.0f, 1e-3f) << "slides on for 0.25 s";
        EXPECT_EQ(&p.inner_state(), &RunningAnim::TYPE) << "free hands wait for the braking";
        run_frame();
        EXPECT_NEAR(speed(), 10.0f * c.brake_factor, 1e-3f) << "then the factor applies once per frame";
        EXPECT_EQ(15 + frames_until([&] { return p.input->stopped; }), c.frames_to_stop);
        EXPECT_EQ(speed(), 0.0f);
        run_frame();
        EXPECT_EQ(&p.inner_state(), &IdleState::TYPE);
    }
}

TEST_F(MovementTest, AQuarterTurnTakesHalfASecondAndDipsTheSpeedMidway)
{
    walk_forward_at_top_speed();
    input::testing::release_key(Key::W);
    input::testing::press_key(Key::D); // along -x: 90 degrees from the facing
    float slowest = speed();
    auto turned = [&] {
        slowest = std::min(slowest, speed());
        return glm::length(facing() - glm::vec2(-1.0f, 0.0f)) < p.free_movement->mEpsilonToRecalculate;
    };
    for (int frame = 0; frame < 15; ++frame) {
        run_frame();
        slowest = std::min(slowest, speed());
    }
    EXPECT_NEAR(p.free_movement->turn_percentage, 0.5f, 1e-5f);
    EXPECT_NEAR(p.free_movement->turn_progress, 0.5f, 1e-4f) << "progress 1 takes half the time of a reversal";
    // The eased weight brings the facing within the tolerance a little before progress 1.
    EXPECT_EQ(15 + frames_until(turned), 28u);
    EXPECT_NEAR(slowest, 10.0f / std::sqrt(2.0f), 0.1f) << "the eased direction is not normalised";
    run_frame();
    EXPECT_NEAR(speed(), 10.0f, 1e-3f);
}

// With long frames the turn's progress would step past 1: the eased direction then overshoots
// the target, the facing never settles and the direction grows with every frame.
TEST_F(MovementTest, ATurnEndsOnItsTargetAlsoWithLongFrames)
{
    Time::dt = 0.2f;
    walk_forward_at_top_speed();
    input::testing::release_key(Key::W);
    input::testing::press_key(Key::D);
    float furthest = 0.0f;
    const std::uint64_t turned = frames_until(
        [&] {
            furthest = std::max(furthest, p.free_movement->turn_progress);
            return glm::length(facing() - glm::vec2(-1.0f, 0.0f)) < p.free_movement->mEpsilonToRecalculate;
        },
        20);
    EXPECT_EQ(turned, 3u) << "progress 0.4, 0.8, then 1";
    EXPECT_EQ(furthest, 1.0f);
    run_frame();
    EXPECT_NEAR(speed(), p.free_movement->mWalkVelocity, 1e-3f) << "straight on at the walking speed";
}

TEST_F(MovementTest, AReversalSlowsDownAlongTheNudgedWayThenFlipsAndTheNextNudgesTheOtherSide)
{
    walk_forward_at_top_speed();
    float sides[2] = {};
    for (float& side : sides) {
        const Key back = p.body->velocity().z > 0.0f ? Key::S : Key::W;
        const Key ahead = back == Key::S ? Key::W : Key::S;
        const float old_way = p.body->velocity().z > 0.0f ? 1.0f : -1.0f;
        input::testing::release_key(ahead);
        input::testing::press_key(back);
        run_frame();
        EXPECT_TRUE(p.free_movement->reversing);
        EXPECT_TRUE(p.free_movement->full_reverse);
        side = p.body->velocity().x;
        EXPECT_GT(p.body->velocity().z * old_way, 0.0f) << "still along the old way";
        EXPECT_NEAR(std::abs(side) / speed(), 0.15f / std::sqrt(1.0f + 0.15f * 0.15f), 1e-3f);
        const std::uint64_t flip = 1 + frames_until([&] { return p.body->velocity().z * old_way < 0.0f; });
        EXPECT_EQ(flip, 10u) << "the ramp falls at 1.05 * 5.45 * 1.3 per second, less the ramp's own rise";
        EXPECT_NEAR(p.body->velocity().x, 0.0f, 1e-4f) << "facing the new way in one frame";
        run_frames(45);
    }
    EXPECT_LT(sides[0] * sides[1], 0.0f) << "successive reversals nudge to alternate sides";
}

TEST_F(MovementTest, AttacksStartAtMostEveryHalfSecond)
{
    struct Case {
        std::uint64_t gap;      // frames between two presses of Enter
        float stamina_after;    // 30 per attack started
    };
    for (const Case c : {Case{24, 70.0f}, Case{36, 40.0f}}) {
        SCOPED_TRACE(c.gap);
        run_frames(120);
        p.stamina->stamina = 100.0f;
        input::testing::tap_key(Key::RETURN);
        run_frames(c.gap);
        input::testing::tap_key(Key::RETURN);
        run_frame();
        EXPECT_EQ(&p.inner_state(), &AttackState::TYPE);
        EXPECT_EQ(p.stamina->stamina, c.stamina_after);
        frames_until([&] { return &p.inner_state() != &AttackState::TYPE; });
    }
}

TEST_F(MovementTest, AKnockbackPushesHorizontallyAwayAndStuns)
{
    struct Case {
        glm::vec3 source_offset; // from the player
        glm::vec3 velocity;
    };
    const Case cases[] = {
        {{-3.0f, 5.0f, 0.0f}, {100.0f, 0.0f, 0.0f}}, // the height of the source does not count
        {{0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, -100.0f}},
        {{0.005f, 1.0f, -0.005f}, {-0.005f * 100.0f, 0.0f, 0.005f * 100.0f}}, // no direction: kept as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.velocity.x);
        p.body->velocity() = glm::vec3(1.0f, 3.0f, 1.0f);
        p.machine->knockback(p.object->world_transform().position + c.source_offset, 100.0f);
        EXPECT_NEAR(p.body->velocity().x, c.velocity.x, 1e-3f);
        EXPECT_EQ(p.body->velocity().y, 0.0f);
        EXPECT_NEAR(p.body->velocity().z, c.velocity.z, 1e-3f);
        EXPECT_EQ(&p.outer_state(), &StunnedState::TYPE);
        EXPECT_EQ(p.free_movement->mTimeToStartBraking, 0.0f) << "a stun brakes at once";
        run_frames(150);
        EXPECT_EQ(&p.outer_state(), &FreeMovementState::TYPE);
        EXPECT_EQ(p.free_movement->mTimeToStartBraking, 0.25f) << "and gives the delay back";
    }
}

TEST_F(MovementTest, TouchingTheBlockadePushesThePlayerAwayAndStunsIt)
{
    add_object(R"({"name": "HazardBlockade",
                   "transform": {"position": [0, 1, 3], "scale": [6, 2, 1], "rotation": [1, 0, 0, 0]},
                   "components": [{"type": "BoxCollider"}]})");
    add_object(R"({"name": "HazardBlockade2",
                   "transform": {"position": [-30, 1, 0], "scale": [1, 2, 6], "rotation": [1, 0, 0, 0]},
                   "components": [{"type": "BoxCollider"}]})");
    input::testing::press_key(Key::W);
    const std::uint64_t frames = frames_until([&] { return &p.outer_state() == &StunnedState::TYPE; }, 120);
    ASSERT_LE(frames, 120u);
    EXPECT_NEAR(p.body->velocity().z, -55.0f, 1e-3f) << "back from the blockade, with force 55";
    input::testing::release_key(Key::W);
    run_frames(200);

    // A name that only starts with "HazardBlockade" is no blockade.
    input::testing::press_key(Key::A); // along +x... away from the other box
    input::testing::release_key(Key::A);
    input::testing::press_key(Key::D); // along -x, into "HazardBlockade2"
    EXPECT_EQ(frames_until([&] { return &p.outer_state() == &StunnedState::TYPE; }, 240), 241u);
}

// The stick maps through the way the camera looks across the ground, so the downward tilt of an
// arena's camera leaves the mapping of a level camera facing the same way.
class CameraMappingTest : public PlayerScene {};

TEST_F(CameraMappingTest, TheStickFollowsTheCamerasLookAcrossTheGroundWhateverItsTilt)
{
    struct Case {
        const char* camera;
        float pitch_degrees; // down from the horizon
        bool looks_along_minus_z;
        glm::vec2 away; // (x, z) of the way W walks: away from the camera
    };
    const Case cases[] = {
        {"level, along +z", 0.0f, false, {0.0f, 1.0f}},
        {"tilted 30 degrees, along +z", 30.0f, false, {0.0f, 1.0f}},
        {"tilted 60 degrees, along +z", 60.0f, false, {0.0f, 1.0f}},
        {"straight down, the top of the view toward +z", 90.0f, false, {0.0f, 1.0f}},
        {"level, along -z", 0.0f, true, {0.0f, -1.0f}},
        {"tilted 30 degrees, along -z", 30.0f, true, {0.0f, -1.0f}},
        {"straight down, the top of the view toward -z", 90.0f, true, {0.0f, -1.0f}},
    };
    for (const Case& c : cases)
        for (const Key key : {Key::W, Key::D}) {
            SCOPED_TRACE(std::string(c.camera) + (key == Key::W ? ", W" : ", D"));
            TearDown();
            SetUp();
            load("no_camera.json");
            // Exactly half a turn about y: the sign of the mapping follows the forward axis's x.
            const glm::quat turn =
                c.looks_along_minus_z ? glm::quat(0.0f, 0.0f, 1.0f, 0.0f) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
            const glm::quat view = turn * glm::angleAxis(glm::radians(c.pitch_degrees), glm::vec3(1, 0, 0));
            // The player takes the camera on its first frame.
            add_object(R"({"name": "Camera", "components": [{"type": "Camera"}]})").transform().rotation = view;
            input::testing::press_key(key);
            run_frames(60);
            // D walks to the right of the view.
            const glm::vec2 expected = key == Key::W ? c.away : glm::vec2(-c.away.y, c.away.x);
            const glm::vec3 velocity = player("Player1").body->velocity();
            const glm::vec2 way = glm::normalize(glm::vec2(velocity.x, velocity.z));
            EXPECT_NEAR(way.x, expected.x, 1e-3f);
            EXPECT_NEAR(way.y, expected.y, 1e-3f);
        }
}

} // namespace
} // namespace test
