/*
 * Tests DayNightLight on the "Sun" object of the day_night level. It reads back the object's
 * position, its Light colours and direction, and its SoundEmitter's play history. The checks show
 * a 10-second day starting at (1, 10, 2). The day moves 20 along x and 10 along z, rising to y 30
 * near noon and ending back at y 10. Each test loads the level, may change fields, calls
 * start_cycle and counts time at 60 frames a second.
 */
#include "flow_scene.h"

#include "flow/day_night_light.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/graphics/light.h>

#include <glm/geometric.hpp>

#include <cmath>

namespace test {
namespace {

class DayNightTest : public FlowScene {
protected:
    DayNightLight& day() const { return component<DayNightLight>("Sun"); }
    Light& light() const { return component<Light>("Sun"); }
    const glm::vec3& position() const { return object("Sun").transform().position; }
    const std::vector<audio::SoundData>& sounds() const { return component<audio::SoundEmitter>("Sun").history(); }
};

// Before start_cycle, nothing moves and no action queue exists, however long frames run.
TEST_F(DayNightTest, AResetLightRestsAtDawnUntilTheCycleStarts)
{
    load("day_night");
    EXPECT_EQ(position(), glm::vec3(1.0f, 10.0f, 2.0f));
    EXPECT_FLOAT_EQ(light().diffuse().b, 0.4f) << "Dawn";
    EXPECT_FLOAT_EQ(light().specular().r, 0.1f);
    run_seconds(2.0f);
    EXPECT_EQ(position(), glm::vec3(1.0f, 10.0f, 2.0f));
    EXPECT_FALSE(object("Sun").has_action_queues());
}

// 299 frames is about 4.98 s, a day fraction of 0.498, so x is about 1 + 0.498 × 20 = 10.97. Two
// frames later x is 1 + 0.501 × 20 = 11.02, so the midpoint fraction is skipped.
TEST_F(DayNightTest, OneDayClimbsToNoonJumpsPastTheMidpointAndSettlesAtItsEnd)
{
    load("day_night");
    day().start_cycle();
    run_frames(299); // just before half of the 10-second day
    EXPECT_LT(position().x, 1.0f + 0.499f * 20.0f + 1e-3f);
    EXPECT_GT(position().x, 1.0f + 0.49f * 20.0f);
    EXPECT_NEAR(position().y, 30.0f, 0.01f) << "about noon";
    run_frames(2);
    EXPECT_NEAR(position().x, 1.0f + 0.501f * 20.0f, 0.01f) << "the exact midpoint is never taken";
    EXPECT_NEAR(position().z, 2.0f + 0.501f * 10.0f, 0.01f);

    run_seconds(5.1f);
    EXPECT_NEAR(position().x, 1.0f + 20.0f, 0.05f);
    EXPECT_NEAR(position().y, 10.0f, 0.05f);
    EXPECT_NEAR(position().z, 2.0f + 10.0f, 0.05f);
    EXPECT_NEAR(light().diffuse().r, 0.5f, 1e-4f) << "the last key point's colours";
    EXPECT_NEAR(light().specular().g, 0.5f, 1e-4f);
    EXPECT_FALSE(object("Sun").has_action_queues());
}

// The restart puts the light back at dawn and restarts the 10 s clock. The queues still run 9.9 s
// after the second start (11.9 s after the first) and are gone 0.2 s later.
TEST_F(DayNightTest, ASecondStartRestartsTheDayFromDawn)
{
    load("day_night");
    day().start_cycle();
    run_seconds(2.0f);
    day().start_cycle();
    EXPECT_EQ(position(), glm::vec3(1.0f, 10.0f, 2.0f));
    EXPECT_FLOAT_EQ(light().diffuse().r, 0.2f);
    run_seconds(9.9f);
    EXPECT_TRUE(object("Sun").has_action_queues()) << "timed from the second start";
    run_seconds(0.2f);
    EXPECT_FALSE(object("Sun").has_action_queues());
}

TEST_F(DayNightTest, ADayShorterThanAFrameIsOverInOne)
{
    struct Case {
        float seconds;
        bool over; // two frames after the start
    };
    // 1e-39 is a subnormal float and 1e-45 is the smallest positive one. Both must finish within
    // two frames and keep every coordinate finite. A 0.5 s day must not.
    const Case cases[] = {{1e-39f, true}, {1e-45f, true}, {0.5f, false}};
    const glm::vec3 evening(1.0f + 20.0f, 10.0f, 2.0f + 10.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        load("day_night");
        day().mMatchDuration = std::chrono::duration<float>(c.seconds);
        day().start_cycle();
        run_frames(2);
        ASSERT_TRUE(std::isfinite(position().x) && std::isfinite(position().y) && std::isfinite(position().z));
        EXPECT_EQ(glm::distance(position(), evening) < 1e-4f, c.over);
        EXPECT_EQ(light().diffuse().r == 0.5f, c.over) << "the last key point's colour";
    }
}

// In the first case the close cue plays at 10 - 3 = 7 s and the ending cue at 10 - 1 = 9 s. An
// ending time equal to the close time is pushed to 8 s. A close time longer than the day plays at
// 0, next to point 0's sound.
TEST_F(DayNightTest, KeyPointSoundsAndEndCuesComeOnTime)
{
    struct Case {
        float close;   // MatchCloseToEndRemainingTime
        float ending;  // MatchEndingRemainingTime
        bool has_close_sound;
        std::vector<float> times; // of every sound played, in order
    };
    // Key point sounds at 0 (point 0) and 4 s (point 2) of the 10-second day.
    const Case cases[] = {
        {3.0f, 1.0f, true, {0.0f, 4.0f, 7.0f, 9.0f}},
        {3.0f, 3.0f, true, {0.0f, 4.0f, 7.0f, 8.0f}},   // the ending cue at least 1 s after
        {12.0f, 1.0f, true, {0.0f, 0.0f, 4.0f, 9.0f}},  // a close cue before the day: at once
        {3.0f, 1.0f, false, {0.0f, 4.0f}},             // no close sound: no cue at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.close << " / " << c.ending);
        load("day_night");
        day().mMatchCloseToEndRemainingTime = std::chrono::duration<float>(c.close);
        day().mMatchEndingRemainingTime = std::chrono::duration<float>(c.ending);
        if (!c.has_close_sound)
            day().mMatchCloseToEndSound = {};
        day().start_cycle();
        std::vector<float> times;
        // 630 frames is 10.5 s, which covers the whole day. Each new sound is stamped with the
        // start time of its frame, (frame - 1) / 60.
        for (int frame = 1; frame <= 630; ++frame) {
            const std::size_t before = sounds().size();
            run_frame();
            for (std::size_t i = before; i < sounds().size(); ++i)
                times.push_back(static_cast<float>(frame - 1) / 60.0f);
        }
        ASSERT_EQ(times.size(), c.times.size());
        for (std::size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i], c.times[i], 0.04f) << "sound " << i;
    }
}

// At 8 s the looping close cue (due at 7 s) is playing. By 9.1 s the ending cue at 9 s has stopped
// it.
TEST_F(DayNightTest, TheEndingCueStopsTheCloseToEndCue)
{
    load("day_night");
    day().mMatchCloseToEndSound.looping = true;
    day().start_cycle();
    run_seconds(8.0f);
    ASSERT_NE(component<audio::SoundEmitter>("Sun").find_playing(day().mMatchCloseToEndSound.sound), nullptr);
    run_seconds(1.1f);
    EXPECT_EQ(component<audio::SoundEmitter>("Sun").find_playing(day().mMatchCloseToEndSound.sound), nullptr);
}

TEST_F(DayNightTest, ADirectionalLightIsAimedAtItsFocusUnlessItStandsOnIt)
{
    struct Case {
        const char* what;
        int type;
        glm::vec3 focus;
        glm::vec3 direction;
    };
    // Type 1 is aimed along the normalized vector from the light's position (1, 10, 2) to the
    // focus. For example, (11, 10, 2) gives (1, 0, 0). A focus at the position itself leaves the
    // direction set below unchanged, and type 0 is never aimed.
    const Case cases[] = {
        {"straight down at the origin", 1, {1.0f, 0.0f, 2.0f}, {0.0f, -1.0f, 0.0f}},
        {"sideways", 1, {11.0f, 10.0f, 2.0f}, {1.0f, 0.0f, 0.0f}},
        {"one unit straight above", 1, {1.0f, 11.0f, 2.0f}, {0.0f, 1.0f, 0.0f}},
        {"at its own position: unchanged", 1, {1.0f, 10.0f, 2.0f}, {0.6f, -0.8f, 0.0f}},
        {"a point light is never aimed", 0, {11.0f, 10.0f, 2.0f}, {0.6f, -0.8f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load("day_night");
        light().set_light_type(c.type);
        light().direction() = {0.6f, -0.8f, 0.0f};
        day().mFocus = c.focus;
        run_frame();
        const glm::vec3 direction = light().direction();
        // A zero-length aim must not produce NaN.
        EXPECT_FALSE(std::isnan(direction.x));
        EXPECT_LT(glm::distance(direction, c.direction), 1e-5f);
    }
}

} // namespace
} // namespace test
