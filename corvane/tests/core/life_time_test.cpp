/*
 * Tests that core::LifeTime removes its object at the end of the frame in which its seconds run
 * out, counting frames at 60 per second. Zero, negative and one-frame lifetimes are all expected
 * to go after the first frame. A second test checks that frames run while the main space is paused
 * do not count.
 */
#include <corvane/application/time.h>
#include <corvane/core/life_time.h>
#include <corvane/space/game.h>

#include <gtest/gtest.h>

#include <string>

namespace {

struct LifeTimeCase {
    float seconds;
    int frames_alive; // frames after which the object is gone
};

class LifeTimeTest : public ::testing::TestWithParam<LifeTimeCase> {};

TEST_P(LifeTimeTest, ObjectGoesAtTheEndOfItsLastFrame)
{
    // Time::dt is global, so it is set before each game is built. At 1/60, 0.5 seconds lasts 30
    // frames.
    Time::dt = 1.0f / 60.0f;
    space::Game game;
    core::GameObject& object = game.main_space().add_object("burst");
    object.add<core::LifeTime>()->mSeconds = GetParam().seconds;
    object.initialize();
    const core::ObjectPtr handle = object.self();

    for (int frame = 1; frame < GetParam().frames_alive; ++frame) {
        game.run_frame();
        ASSERT_TRUE(handle) << "gone early, at frame " << frame;
    }
    game.run_frame();
    EXPECT_FALSE(handle);
}

INSTANTIATE_TEST_SUITE_P(Seconds, LifeTimeTest,
                         ::testing::Values(LifeTimeCase{0.0f, 1}, LifeTimeCase{-1.0f, 1},
                                           LifeTimeCase{1.0f / 60.0f, 1}, LifeTimeCase{0.5f, 30},
                                           LifeTimeCase{1.0f, 60}),
                         [](const auto& info) {
                             // GoogleTest parameter names may hold only letters, digits and
                             // underscores, so the name is built from the index and frame count
                             // rather than the float.
                             return "Case" + std::to_string(info.index) + "_Frames" +
                                    std::to_string(info.param.frames_alive);
                         });

TEST(LifeTimePause, PausedPlayDoesNotCount)
{
    Time::dt = 1.0f / 60.0f;
    space::Game game;
    core::GameObject& object = game.main_space().add_object("burst");
    object.add<core::LifeTime>()->mSeconds = 0.1f;
    object.initialize();
    const core::ObjectPtr handle = object.self();

    // 0.1 seconds is 6 frames: none of the 30 paused frames count, and the 6 after unpausing use
    // it up.
    game.main_space().pause().set_pause(true);
    for (int frame = 0; frame < 30; ++frame)
        game.run_frame();
    EXPECT_TRUE(handle);
    game.main_space().pause().set_pause(false);
    for (int frame = 0; frame < 6; ++frame)
        game.run_frame();
    EXPECT_FALSE(handle);
}

} // namespace
