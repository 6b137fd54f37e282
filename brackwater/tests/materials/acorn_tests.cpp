/*
 * Tests the acorn. Out of play it falls and never spins. In play it is lifted to a minimum height
 * of 1 and spins at about 500 degrees a second until spin_time reaches spin_duration, then at 20 a
 * second. A player can pick it up and drop it with the space key. The fixture loads the weapons
 * scene and runs two frames before each test. yaw() measures the spin from the forward axis.
 */
#include "materials_scene.h"

#include "materials/acorn.h"
#include "player/player_pick_throw.h"
#include "player/player_properties.h"

#include <corvane/input/testing.h>
#include <corvane/physics/rigid_body.h>

#include <cmath>

namespace test {
namespace {

class AcornTest : public MaterialsScene {
protected:
    void SetUp() override
    {
        MaterialsScene::SetUp();
        load("weapons.json");
        run_frames(2);
    }

    // The turn about y of the object's forward axis, in degrees.
    static float yaw(const core::GameObject& object)
    {
        const glm::vec3 forward = object.transform().forward();
        // 57.29578 turns radians into degrees, and atan2(x, z) reads 0 when the forward axis
        // points along +z.
        return std::atan2(forward.x, forward.z) * 57.29578f;
    }
};

TEST_F(AcornTest, OutOfPlayItNeitherSpinsNorKeepsItsHeight)
{
    const core::ObjectPtr acorn = spawn("Acorn", {5.0f, 0.3f, 0.0f});
    run_frames(30);
    EXPECT_LT(acorn->transform().position.y, 1.0f);
    EXPECT_NEAR(yaw(*acorn), 0.0f, 1e-3f);
    EXPECT_EQ(acorn->get<Acorn>()->spin_time, 0.0f);
}

TEST_F(AcornTest, InPlayItIsHeldAtMinYAndSpinsFastThenSlowly)
{
    const core::ObjectPtr object = spawn("Acorn", {5.0f, 0.3f, 0.0f});
    Acorn& acorn = *object->get<Acorn>();
    // The acorn is given a downward velocity, so the test can show that the update stops the fall.
    object->get<phy::RigidBody>()->velocity() = {0.0f, -3.0f, 0.0f};
    acorn.in_play = true;
    acorn.spin_duration = 10.0f;
    run_frame();
    // Put back and stopped in the update; the frame's physics then adds one step of gravity.
    EXPECT_NEAR(object->transform().position.y, 1.0f, 0.01f) << "lifted to MinY";
    EXPECT_GT(object->get<phy::RigidBody>()->velocity().y, -0.2f) << "its fall stopped";

    // About 500 degrees per second at first...
    run_frames(5);
    // Six frames have run by now, counting the earlier one: 6 / 60 s × 500 = 50 degrees.
    EXPECT_NEAR(yaw(*object), 6.0f / 60.0f * 500.0f, 1.0f);
    // ...and 20 per second once the spin's duration has passed.
    acorn.spin_time = 10.0f;
    const float before = yaw(*object);
    run_frame();
    // At 20 degrees a second, one frame adds 20 / 60 ≈ 0.33 degrees.
    EXPECT_NEAR(yaw(*object) - before, 20.0f / 60.0f, 0.02f);
}

TEST_F(AcornTest, ASpinShorterThanAFrameIsSlowAtOnce)
{
    struct Case {
        float spin_duration;
        float degrees_per_second; // in its second frame
    };
    // 1e-39 is below the smallest normal float, and 1e-45 rounds to the smallest subnormal. Both
    // spins must be slow from the second frame on.
    const Case cases[] = {{1e-39f, 20.0f}, {1e-45f, 20.0f}, {10.0f, 500.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spin_duration);
        const core::ObjectPtr object = spawn("Acorn", {5.0f, 1.0f, 0.0f});
        Acorn& acorn = *object->get<Acorn>();
        acorn.in_play = true;
        acorn.spin_duration = c.spin_duration;
        run_frame();
        const float before = yaw(*object);
        run_frame();
        // The rotation must stay finite even with such a short duration.
        ASSERT_TRUE(std::isfinite(object->transform().rotation.w));
        // The turn in one frame, multiplied by 60, gives degrees per second within 2.
        EXPECT_NEAR((yaw(*object) - before) * 60.0f, c.degrees_per_second, 2.0f);
        object->destroy();
    }
}

TEST_F(AcornTest, ThePlayerWhoPicksItUpHoldsItUntilLettingGo)
{
    // In front of Player1, who faces +z.
    const core::ObjectPtr acorn = spawn("Acorn", {0.0f, 0.5f, 1.0f});
    run_frame();
    auto& properties = component<PlayerProperties>("Player1");
    // One space tap picks the acorn up, and Player1 becomes its holder.
    input::testing::tap_key(Key::SPACE);
    ASSERT_LE(frames_until([&] { return properties.carrying; }, 5), 5u);
    EXPECT_EQ(acorn->get<Acorn>()->holder, object("Player1").self());

    run_frame();
    // A second tap lets it go and clears the holder.
    input::testing::tap_key(Key::SPACE);
    ASSERT_LE(frames_until([&] { return !properties.carrying; }, 5), 5u);
    EXPECT_FALSE(acorn->get<Acorn>()->holder);
}

} // namespace
} // namespace test
