/*
 * Tests InterpolationAction, GettorSettorInterpolationAction, ActionQueue::interpolate and the
 * easing functors under chosen values of Time::dt. Pointer tweens must land exactly on their end
 * value and never pass it, even with an overshooting easing. Getter/setter tweens instead write
 * the eased value of their last elapsed time, unclamped. Both kinds read their start at the first
 * update rather than when built, and a clone carries on from the original's progress. last_elapsed
 * repeats the tween's float sum of dt, so the expected values match bit for bit.
 */
#include <corvane/application/time.h>
#include <corvane/interpolation/action_queue.h>
#include <corvane/interpolation/easing.h>
#include <corvane/interpolation/gettor_settor_action.h>
#include <corvane/interpolation/interpolation_action.h>

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class TweenTest : public ::testing::Test {
protected:
    // Tests change the global Time::dt; restoring it keeps later tests on the 60 Hz step.
    void TearDown() override { Time::dt = 1.0f / 60.0f; }
};

// The elapsed time of the last update of a tween, added up in floats as the tween does.
float last_elapsed(float duration)
{
    float elapsed = 0.0f;
    // With dt 0.3 the sums are 0.3, 0.6, 0.9 and 1.2, so the result is about 1.2, the first sum
    // not below the duration.
    while (elapsed < duration)
        elapsed += Time::dt;
    return elapsed;
}

TEST_F(TweenTest, ALinearTweenOverOneSecondEndsExactlyOnItsEndValue)
{
    Time::dt = 1.0f / 60.0f;
    float value = 2.0f;
    interpolation::ActionQueue queue;
    queue.interpolate<float, interpolation::linear>(&value, 5.0f, 1.0f, interpolation::linear{});

    int frames = 0;
    float previous = value;
    while (!queue.update()) {
        ++frames;
        EXPECT_GT(value, previous);
        previous = value;
        ASSERT_LT(frames, 100);
    }
    // Sixty float additions of 1/60 do not sum exactly to 1, yet the value must end exactly on 5.
    EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenTest, TheClampedTweenNeverPassesItsEndWhateverTheEasing)
{
    Time::dt = 0.05f;
    float value = 0.0f;
    float highest = 0.0f;
    // out_elastic {0.2, 10} alone rises above 1 (see OutElasticOvershootsThenSettles), yet driven
    // through a pointer tween the value stays at or below 1.
    interpolation::InterpolationAction<float, interpolation::out_elastic> tween(&value, 1.0f, 1.0f, {0.2f, 10.0f});
    while (!tween.update())
        highest = std::max(highest, value);
    EXPECT_LE(highest, 1.0f);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, TheStartIsTakenAtTheFirstUpdate)
{
    Time::dt = 0.25f;
    glm::vec3 value(0.0f);
    interpolation::ActionQueue queue;
    queue.interpolate(&value, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f);
    value = glm::vec3(6.0f, 4.0f, 0.0f); // changed after the tween was made

    queue.update();
    // The start is (6, 4, 0), read at this update; a quarter of the way to (10, 0, 0) is (7, 3,
    // 0).
    EXPECT_EQ(value, glm::vec3(7.0f, 3.0f, 0.0f));
}

TEST_F(TweenTest, AZeroDurationJumpsToTheEnd)
{
    float value = 1.0f;
    interpolation::InterpolationAction<float> tween(&value, 3.0f, 0.0f);
    // With no duration, the first update finishes the tween and writes the end value.
    EXPECT_TRUE(tween.update());
    EXPECT_EQ(value, 3.0f);
}

TEST_F(TweenTest, GetterSetterTweenGivesTheUnclampedEasedValueOfItsLastUpdate)
{
    struct Case {
        const char* easing;
        std::function<float(float)> ease;
        float dt;
    };
    const Case cases[] = {
        {"linear", interpolation::linear{}, 0.3f},
        {"quadratic", interpolation::quadratic{}, 0.3f},
        {"cubic", interpolation::cubic{}, 0.3f},
        {"sin", interpolation::sin{}, 0.3f},
        {"linear at 60 Hz", interpolation::linear{}, 1.0f / 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.easing);
        Time::dt = c.dt;
        float source = 2.0f;
        std::vector<float> written;
        auto getter = [&] { return source; };
        auto setter = [&](float v) { written.push_back(v); };
        interpolation::GettorSettorInterpolationAction<float, std::function<float(float)>, decltype(getter),
                                                       decltype(setter)>
            tween(0.0f, 4.0f, getter, setter, 1.0f, c.ease);
        source = 1.0f; // read at the first update, not at construction

        int updates = 1;
        while (!tween.update())
            ++updates;
        // The setter is called once per update, the finishing update included.
        EXPECT_EQ(written.size(), static_cast<std::size_t>(updates));
        EXPECT_FLOAT_EQ(written.back(), 1.0f + 3.0f * c.ease(last_elapsed(1.0f)));
    }
    // With 0.3 s frames the last progress is 1.2: linear passes the end value.
    Time::dt = 0.3f;
    EXPECT_GT(1.0f + 3.0f * interpolation::linear{}(last_elapsed(1.0f)), 4.0f);
}

TEST_F(TweenTest, ACloneGoesOnFromTheSameProgress)
{
    Time::dt = 0.25f;
    float value = 0.0f;
    interpolation::InterpolationAction<float> tween(&value, 1.0f, 1.0f);
    tween.update();
    // The tween is cloned after one quarter step; the copy's update takes the same pointer on to
    // 0.5 and is not yet done.
    auto copy = tween.clone();
    EXPECT_FALSE(copy->update());
    EXPECT_EQ(value, 0.5f);
}

TEST(Easing, FunctionsMapZeroToZeroAndOneToOne)
{
    struct Case {
        const char* name;
        std::function<float(float)> ease;
        float at_half;
    };
    const Case cases[] = {
        {"linear", interpolation::linear{}, 0.5f},
        {"quadratic", interpolation::quadratic{}, 0.25f},
        {"cubic", interpolation::cubic{}, 0.125f},
        {"sin", interpolation::sin{}, 0.70710677f},
        {"quadratic_ease_in_out", interpolation::quadratic_ease_in_out{}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.ease(0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(c.ease(1.0f), 1.0f, 1e-6f);
        // sin at half is sin(π/4), so it eases as sin(t · π/2); quadratic squares t and cubic
        // cubes it.
        EXPECT_NEAR(c.ease(0.5f), c.at_half, 1e-6f);
    }
    // These match 2t² at 0.25 and 1 - 2(1 - t)² at 0.75.
    EXPECT_NEAR(interpolation::quadratic_ease_in_out{}(0.25f), 0.125f, 1e-6f);
    EXPECT_NEAR(interpolation::quadratic_ease_in_out{}(0.75f), 0.875f, 1e-6f);
}

TEST(Easing, ValuesAboveOneFollowTheirDocumentedRule)
{
    EXPECT_FLOAT_EQ(interpolation::linear{}(1.2f), 1.2f);
    EXPECT_FLOAT_EQ(interpolation::quadratic{}(1.2f), 1.44f);
    EXPECT_LT(interpolation::sin{}(1.2f), 1.0f);
    EXPECT_LT(interpolation::quadratic_ease_in_out{}(1.2f), 1.0f);
    // Past 1, linear and quadratic keep growing, sin and quadratic_ease_in_out turn back below 1,
    // and out_elastic gives exactly 1.
    EXPECT_EQ(interpolation::out_elastic{}(1.2f), 1.0f);
}

TEST(Easing, OutElasticOvershootsThenSettles)
{
    const interpolation::out_elastic bounce{0.2f, 10.0f};
    EXPECT_EQ(bounce(0.0f), 0.0f);
    float highest = 0.0f;
    for (float t = 0.0f; t < 1.0f; t += 0.01f)
        highest = std::max(highest, bounce(t));
    EXPECT_GT(highest, 1.0f);
    EXPECT_NEAR(bounce(0.99f), 1.0f, 0.01f);
    EXPECT_EQ(bounce(1.0f), 1.0f);
}

} // namespace
