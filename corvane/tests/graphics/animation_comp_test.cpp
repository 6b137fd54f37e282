#include "graphics_fixture.h"

#include <corvane/graphics/animation_comp.h>

#include <cmath>

namespace {

class AnimationCompTest : public test::GraphicsTest {
protected:
    AnimationComp* animation = add_running<AnimationComp>("Player1");
};

// "walk" lasts 2 s, "attack" 0.5 s, "largest" as long as the largest float; frames are 1/8 s.
TEST_F(AnimationCompTest, TimeAdvancesByPlaybackSpeedAndWrapsOrStops)
{
    struct Case {
        const char* key;
        float speed;
        bool loop;
        int frames;
        float time;
        bool finished;
    };
    const Case cases[] = {
        {"walk", 1.0f, true, 4, 0.5f, false},
        {"walk", 4.0f, true, 5, 0.5f, false},   // 2.5 s wraps to 0.5
        {"attack", 1.0f, false, 3, 0.375f, false},
        {"attack", 1.0f, false, 8, 0.5f, true}, // stops at its end
        {"walk", -1.0f, true, 2, 1.75f, false}, // backwards, wrapping below 0
        {"walk", 0.0f, true, 8, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " at speed " << c.speed);
        animation->playback_speed() = c.speed;
        animation->loop() = c.loop;
        animation->set(get<graphics::animation::Animation>(c.key));
        run_frames(c.frames);
        EXPECT_FLOAT_EQ(animation->time(), c.time);
        EXPECT_EQ(animation->is_finished(), c.finished);
    }
}

TEST_F(AnimationCompTest, AnAnimationOfTheLargestDurationPlaysOnWithoutBrokenNumbers)
{
    struct Case {
        float speed;
        bool loop;
    };
    // At speed 1e38 a frame is 1.25e37 s, which the largest float is no whole number of: the
    // 28th frame passes it.
    const Case cases[] = {{1.0f, true}, {1.0f, false}, {1e38f, true}, {-1e38f, true}, {1e38f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << (c.loop ? ", looping" : ""));
        animation->playback_speed() = c.speed;
        animation->loop() = c.loop;
        animation->set(get<graphics::animation::Animation>("largest"));
        for (int frame = 1; frame <= 100; ++frame) {
            run_frames(1);
            ASSERT_TRUE(std::isfinite(animation->time())) << "after " << frame << " frames";
            ASSERT_GE(animation->time(), 0.0f);
        }
        EXPECT_EQ(animation->is_finished(), !c.loop && c.speed > 1.0f);
    }
}

TEST_F(AnimationCompTest, SetRestartsEvenTheSameAnimation)
{
    const auto attack = get<graphics::animation::Animation>("attack");
    animation->model() = get<Model>("cube");
    animation->loop() = false;
    animation->set(attack);
    run_frames(8);
    ASSERT_TRUE(animation->is_finished());
    animation->set(attack); // a second attack right away plays again
    EXPECT_EQ(animation->get_anim(), attack);
    EXPECT_FLOAT_EQ(animation->time(), 0.0f);
    EXPECT_FALSE(animation->is_finished());
    EXPECT_EQ(animation->set_count(), 2u);
    EXPECT_EQ(animation->model().key(), "cube");
}

TEST_F(AnimationCompTest, WithoutAnAnimationNothingRuns)
{
    run_frames(4);
    EXPECT_FLOAT_EQ(animation->time(), 0.0f);
    EXPECT_FALSE(animation->is_finished());
}

} // namespace
