/*
 * Runs FollowPath, RotateAround and FaceToCamera through frames at sixty per second, comparing
 * poses and sounds with worked timelines. FollowPath moves the camera object along its path, then
 * sails the ships while the camera glides to FinalPos. A flight counts as finished once the camera
 * has no action queues. Degenerate speeds, points and durations must still finish promptly at
 * finite poses, and each missing ship, camera or child must raise exactly one error box.
 * RotateAround circles its target at the radius measured at initialize, starting from angle zero.
 * FaceToCamera applies the first camera's rotation before its own start rotation.
 */
#include "scenery_scene.h"

#include "player/missing_object_report.h"
#include "flow/scenery/face_to_camera.h"
#include "flow/scenery/follow_path.h"
#include "flow/scenery/rotate_around.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/graphics/camera.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>


namespace test {
namespace {

using MoversTest = SceneryScene;

// Both ships must sit here until the camera's path is flown.
const glm::vec3 HIDDEN = FollowPath::HIDING_SPOT;

TEST_F(MoversTest, TheCameraFliesThePathThenTheShipsSailWhileItGlidesToItsFinalPose)
{
    load("path.json");
    // From (0, 0, 0) to (3, 0, 0) in 3 s, to (3, 4, 0) in 4 s; then the ships sail (3 s and
    // 2 s) while the camera glides to (0, 10, 0) over 2 s with quadratic easing. Each tween
    // starts in the frame the one before it ends, so the times are good to a few frames.
    struct Case {
        float at; // seconds since the level started
        glm::vec3 camera;
        glm::vec3 ship_1;
        glm::vec3 ship_2;
    };
    // At 8 s the glide is 1 s into 2 s. Quadratic easing at half time gives 0.25 of the way, so x
    // is 3 - 0.25 · 3 = 2.25 and y is 4 + 0.25 · 6 = 5.5. Ship 1 moves 2 units a second: x = 2
    // after 1 s, 5 after 2.5 s, and it stops at 6. Ship 2 moves from -10 to -14 in 2 s.
    const Case cases[] = {
        {0.0f, {0.0f, 0.0f, 0.0f}, HIDDEN, HIDDEN},
        {1.5f, {1.5f, 0.0f, 0.0f}, HIDDEN, HIDDEN},
        {4.0f, {3.0f, 1.0f, 0.0f}, HIDDEN, HIDDEN},
        {6.5f, {3.0f, 3.5f, 0.0f}, HIDDEN, HIDDEN},
        {8.0f, {2.25f, 5.5f, 0.0f}, {2.0f, 0.0f, 10.0f}, {0.0f, 0.0f, -12.0f}},
        {9.5f, {0.0f, 10.0f, 0.0f}, {5.0f, 0.0f, 10.0f}, {0.0f, 0.0f, -14.0f}},
        {12.0f, {0.0f, 10.0f, 0.0f}, {6.0f, 0.0f, 10.0f}, {0.0f, 0.0f, -14.0f}},
    };
    // Each step runs only the gap since the previous case, so the frames add up to the case's time
    // since the start.
    float now = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at << " s");
        run_seconds(c.at - now);
        now = c.at;
        EXPECT_LT(glm::distance(object("Cam").transform().position, c.camera), 0.15f);
        EXPECT_LT(glm::distance(object("Ship 1").transform().position, c.ship_1), 0.15f);
        EXPECT_LT(glm::distance(object("Ship 2").transform().position, c.ship_2), 0.15f);
    }
    // A quaternion with equal w and y is a quarter turn about Y; the absolute dot ignores the sign
    // of the quaternion.
    const glm::quat quarter_turn(0.7071068f, 0.0f, 0.7071068f, 0.0f);
    EXPECT_GT(std::abs(glm::dot(object("Cam").transform().rotation, quarter_turn)), 0.9999f);
    EXPECT_FALSE(object("Cam").has_action_queues()) << "the flight runs once";
}

TEST_F(MoversTest, TheReleaseLaughsOnceAndLeavesTheParrotWhereItWasInTheWorld)
{
    load("path.json");
    const Camera& camera = component<Camera>("Cam");
    // At 6.9 s the path, which takes 3 s and then 4 s, is not yet over. 6.9 s is 414 frames, so
    // more than 400 focus updates means the camera refocused on nearly every frame.
    run_seconds(6.9f);
    EXPECT_TRUE(component<audio::SoundEmitter>("Cam").history().empty());
    EXPECT_EQ(object("Parrot").parent(), &object("Cam"));
    EXPECT_GT(camera.focus_updates(), 400u) << "the camera looks anew at every step of its travel";

    // By 7.1 s the path has ended, and in that 0.2 s the laugh plays once and the parrot is
    // unparented.
    run_seconds(0.2f);
    ASSERT_EQ(component<audio::SoundEmitter>("Cam").history().size(), 1u);
    EXPECT_EQ(component<audio::SoundEmitter>("Cam").history()[0].sound.key(), "PirateLaugh");
    EXPECT_EQ(object("Parrot").parent(), nullptr);
    // Unparenting keeps the parrot's world position, so it stays near (3, 3, 2).
    EXPECT_LT(glm::distance(object("Parrot").world_transform().position, glm::vec3(3.0f, 3.0f, 2.0f)), 0.02f);

    // Three more seconds must neither move the parrot nor play the laugh again.
    run_seconds(3.0f);
    EXPECT_LT(glm::distance(object("Parrot").world_transform().position, glm::vec3(3.0f, 3.0f, 2.0f)), 0.02f);
    EXPECT_EQ(component<audio::SoundEmitter>("Cam").history().size(), 1u);
}

TEST_F(MoversTest, ZeroSpeedsCoincidentPointsAndZeroDurationsMoveAtOnceWithoutEndlessTweens)
{
    struct Case {
        const char* what;
        const char* properties; // beside FinalPos (1, 2, 3) and the first ship's way
        double frames;          // until the flight is over, give or take one
    };
    // The case "a path of some speed" covers 6 units at 6 a second, which is 60 frames, plus one,
    // giving 61. The case "ships of negative speed" takes the 0.5 s glide, about 30 frames. Every
    // other case must finish within a single frame.
    const Case cases[] = {
        {"an empty path releases the ships on the first step",
         R"("Path": [], "ShipVelocity": 0, "FinalMovementDuration": 0)", 1},
        {"a zero velocity", R"("Path": [[3, 0, 0], [3, 4, 0]], "Velocity": 0, "ShipVelocity": 0)", 1},
        {"a negative velocity", R"("Path": [[3, 0, 0], [3, 4, 0]], "Velocity": -2, "ShipVelocity": 0)", 1},
        {"coincident points", R"("Path": [[0, 0, 0], [0, 0, 0], [0, 0, 0]], "ShipVelocity": 0)", 1},
        {"a negative glide", R"("Path": [], "ShipVelocity": 0, "FinalMovementDuration": -1)", 1},
        {"ships of negative speed", R"("Path": [], "ShipVelocity": -3, "FinalMovementDuration": 0.5)", 30},
        {"a path of some speed", R"("Path": [[0, 0, 6]], "Velocity": 6, "ShipVelocity": 0)", 61},
        {"a path so fast that each way takes less than a frame",
         R"("Path": [[3, 0, 0], [3, 4, 0]], "Velocity": 3e38, "ShipVelocity": 0)", 1},
        {"ships as fast", R"("Path": [], "ShipVelocity": 3e38)", 1},
        {"a glide shorter than a frame", R"("Path": [], "ShipVelocity": 0, "FinalMovementDuration": 1e-39)", 1},
        {"the shortest glide", R"("Path": [], "ShipVelocity": 0, "FinalMovementDuration": 1e-45)", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh game per case, with bare ships and a camera built inline, so that no loaded
        // level adds its own tweens.
        game = std::make_unique<space::Game>();
        add_object(R"({"name": "Ship 1"})");
        add_object(R"({"name": "Ship 2"})");
        core::GameObject& camera = add_object(
            std::string(R"({"name": "Cam", "components": [{"type": "Camera"}, {"type": "FollowPath", "properties": {)") +
            c.properties + R"(, "FinalPos": [1, 2, 3], "Ship1StartPos": [0, 0, 10], "Ship1EndPos": [6, 0, 10]}}]})");

        // Counts frames until the camera has no action queues, with 600 given as the cap.
        const std::uint64_t frames = frames_until([&] { return !camera.has_action_queues(); }, 600);
        // The one-frame cases allow no slack; the longer ones allow a frame either way.
        EXPECT_NEAR(static_cast<double>(frames), c.frames, c.frames > 1 ? 1.0 : 0.0);
        EXPECT_TRUE(is_finite(camera.transform().position));
        // Whatever the speeds, the camera must end at FinalPos and not at a NaN or infinite spot.
        EXPECT_LT(glm::distance(camera.transform().position, glm::vec3(1.0f, 2.0f, 3.0f)), 1e-4f);
        EXPECT_TRUE(std::isfinite(camera.transform().rotation.w));
        // Ship 1 must reach its end even with zero or negative speed, and Ship 2 must stay at its
        // default start and end, the origin.
        EXPECT_EQ(object("Ship 1").transform().position, glm::vec3(6.0f, 0.0f, 10.0f));
        EXPECT_EQ(object("Ship 2").transform().position, glm::vec3(0.0f)) << "its start and end, both defaults";
    }
}

TEST_F(MoversTest, AMissingShipCameraOrChildIsSkippedAndEachSaidOnce)
{
    load("bare_path.json"); // two paths, neither with ships, a camera or a child
    const std::uint64_t frames = frames_until(
        [&] { return !object("Cam").has_action_queues() && !object("OtherCam").has_action_queues(); }, 600);
    // 90 frames are 30 for half a second of path and 60 for the second of glide.
    EXPECT_NEAR(static_cast<double>(frames), 90.0, 2.0) << "half a second of path, a second of glide";
    // The eased glide's last step may pass its end a little.
    EXPECT_LT(glm::distance(object("Cam").transform().position, glm::vec3(0.0f, 5.0f, 0.0f)), 0.2f)
        << "the flight itself is whole";
    // The file holds two paths, yet only four boxes appear: each missing thing is reported once,
    // not once per path.
    EXPECT_EQ(boxes.boxes.size(), 4u);
    for (const char* missing : {"\"Ship 1\"", "\"Ship 2\"", "has no Camera", "has no child"})
        EXPECT_EQ(reports_of(missing), 1u) << missing;
    for (const MessageBox& box : boxes.boxes) {
        EXPECT_EQ(box.title, MISSING_OBJECT_TITLE);
        EXPECT_EQ(box.style, ERROR_BOX_STYLE);
    }
}

// At 7.5 s the ships are mid-sail; destroying them then must not stop the camera's glide from
// finishing.
TEST_F(MoversTest, ShipsThatLeaveTheSpaceMidFlightAreLeftAlone)
{
    load("path.json");
    run_seconds(7.5f);
    object("Ship 1").destroy();
    object("Ship 2").destroy();
    run_seconds(4.0f);
    EXPECT_FALSE(space().find_object("Ship 1"));
    EXPECT_LT(glm::distance(object("Cam").transform().position, glm::vec3(0.0f, 10.0f, 0.0f)), 0.4f);
    EXPECT_FALSE(object("Cam").has_action_queues());
}

TEST_F(MoversTest, RotateAroundCirclesAtTheRadiusMeasuredAtInitializeFromAngleZero)
{
    // The gull stands 5 units from the tower's axis (3 along X, 4 along Z), at angle 0.93;
    // it circles a quarter turn a second from angle 0, at its own height.
    struct Case {
        float angular_velocity;
        float at;
        glm::vec3 position;
        glm::vec3 forward; // the gull's nose, turned with it
    };
    const float quarter = 1.5707964f;
    // Position is centre (10, 1, 0) plus 5 · (cos a, 0, sin a), and the nose is (-sin a, 0, cos
    // a). At 4.5 s, a = 2.25π, which is the same as π/4 and gives 3.5355 on both X and Z. At -π/2
    // a second, 1 s and 5 s both land on -π/2.
    const Case cases[] = {
        {quarter, 1.0f / 60.0f, {10.0f + 5.0f * std::cos(quarter / 60.0f), 1.0f, 5.0f * std::sin(quarter / 60.0f)},
         {std::sin(-quarter / 60.0f), 0.0f, std::cos(quarter / 60.0f)}},
        {quarter, 1.0f, {10.0f, 1.0f, 5.0f}, {-1.0f, 0.0f, 0.0f}},
        {quarter, 2.0f, {5.0f, 1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
        {quarter, 4.5f, {10.0f + 3.5355339f, 1.0f, 3.5355339f}, {-0.7071068f, 0.0f, 0.7071068f}},
        {-quarter, 1.0f, {10.0f, 1.0f, -5.0f}, {1.0f, 0.0f, 0.0f}},
        {-quarter, 5.0f, {10.0f, 1.0f, -5.0f}, {1.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angular_velocity << " rad/s, " << c.at << " s");
        game = std::make_unique<space::Game>();
        load("circling.json");
        RotateAround& circling = component<RotateAround>("Gull");
        // The radius of 5 comes from measuring at initialize, while the circling itself starts at
        // angle 0 rather than at the gull's own 0.93.
        EXPECT_FLOAT_EQ(circling.radius, 5.0f);
        // The velocity is set after loading but before any frame runs, so the whole circle uses
        // the case's speed.
        circling.mAngularVelocity = c.angular_velocity;
        run_seconds(c.at);
        EXPECT_LT(glm::distance(object("Gull").transform().position, c.position), 2e-3f);
        EXPECT_LT(glm::distance(object("Gull").transform().forward(), c.forward), 2e-3f);
    }
    // After the last case, 5 s at -π/2 a second, the angle is -2.5π, below minus FULL_TURN.
    EXPECT_LT(component<RotateAround>("Gull").angle, -RotateAround::FULL_TURN) << "a falling angle is never wrapped";
}

TEST_F(MoversTest, RotateAroundWithoutATargetOrAboveItsTargetStaysStill)
{
    // The first gull names a target that does not exist. The second stands at (10, 9, 0), on the
    // tower's axis, where its radius would be zero.
    for (const char* gull : {R"({"name": "Lost", "transform": {"position": [1, 2, 3]},
                                 "components": [{"type": "RotateAround", "properties": {"Target": "Nobody", "AngularVelocity": 3}}]})",
                             R"({"name": "Lost", "transform": {"position": [10, 9, 0]},
                                 "components": [{"type": "RotateAround", "properties": {"Target": "Tower", "AngularVelocity": 3}}]})"}) {
        game = std::make_unique<space::Game>();
        load("circling.json");
        core::GameObject& lost = add_object(gull);
        // The whole transform is copied, so later frames cannot change the stored copy.
        const math::Transform before = lost.transform();
        run_seconds(1.0f);
        EXPECT_EQ(lost.transform().position, before.position);
        EXPECT_EQ(lost.transform().rotation, before.rotation);
    }
}

TEST_F(MoversTest, FaceToCameraTurnsWithTheFirstCameraAndKeepsItsPlaceAndSize)
{
    const glm::quat tilted = glm::angleAxis(0.4f, glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::quat quarter_turn = glm::angleAxis(1.5707964f, glm::vec3(0.0f, 1.0f, 0.0f));
    struct Case {
        const char* what;
        bool has_camera;
        glm::quat camera;
        glm::quat expected;
    };
    const Case cases[] = {
        {"an unturned camera keeps the start rotation", true, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), tilted},
        {"a turned camera turns it alike", true, quarter_turn, quarter_turn * tilted},
        {"no camera leaves it alone", false, quarter_turn, tilted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game = std::make_unique<space::Game>();
        if (c.has_camera)
            add_object(R"({"name": "Eye", "components": [{"type": "Camera"}]})");
        // The given rotation is the same 0.4 radian tilt about X as tilted, so the expected values
        // can be written with tilted.
        core::GameObject& card = add_object(R"({"name": "Card", "transform": {"position": [1, 2, 3], "scale": [2, 3, 1],
                                             "rotation": [0.98006658, 0.19866933, 0, 0]},
                                             "components": [{"type": "Sprite"}, {"type": "FaceToCamera"}]})");
        // The camera is turned only after the card exists, so FaceToCamera must follow a camera
        // that changes after the card is added.
        if (c.has_camera)
            object("Eye").transform().rotation = c.camera;
        run_frames(2);
        // The expected rotation is the camera's rotation times the card's start rotation, compared
        // up to sign.
        EXPECT_GT(std::abs(glm::dot(card.transform().rotation, c.expected)), 0.99999f);
        EXPECT_LT(glm::distance(card.transform().position, glm::vec3(1.0f, 2.0f, 3.0f)), 1e-5f);
        EXPECT_LT(glm::distance(card.transform().scale, glm::vec3(2.0f, 3.0f, 1.0f)), 1e-5f);
    }
}

} // namespace
} // namespace test
