/*
 * Tests the level-changing components on fixture levels. It covers ChangeLevelOnInput's wait, fade
 * and missing target, ChangeToLastPlayedLevelOnInput's choice of level, ChangeLevelOnHold's pulse
 * and hold timer, and the loading bar's growth. Each test loads a fixture, adjusts component
 * fields directly, drives keys and pads through input::testing, and counts frames until the main
 * space shows another level.
 */
#include "flow_scene.h"

#include "flow/change_level_on_hold.h"
#include "flow/change_level_on_input.h"
#include "flow/change_to_last_played_level_on_input.h"
#include "flow/loading_bar.h"
#include "player/team_selection.h"

#include <corvane/graphics/sprite.h>
#include <corvane/input/key.h>
#include <corvane/input/testing.h>
#include <corvane/resource/loading_screen.h>

#include <cmath>
#include <functional>

namespace test {
namespace {

class LevelChangeTest : public FlowScene {
protected:
    // Frames from now until the main space shows another level; limit + 1 when it never does.
    std::uint64_t frames_to_change(std::uint64_t limit = 200)
    {
        // The key is taken once, so any later level counts as a change, whichever one it is.
        const std::string before = level_key();
        return frames_until([&] { return level_key() != before; }, limit);
    }
};

TEST_F(LevelChangeTest, InputCountsOnlyAfterTheWaitAndFadesWhenAsked)
{
    struct Case {
        const char* what;
        float press_at;
        std::function<void()> press;
        float fade;
        bool has_level;
        // Measured frames may differ from this by one.
        std::uint64_t frames; // from the press to the change; 0: no change
    };
    const auto enter = [] { input::testing::tap_key(Key::RETURN); };
    const auto space = [] { input::testing::tap_key(Key::SPACE); };
    const auto pad = [] { input::testing::tap_button(3, Button::A); };
    const Case cases[] = {
        {"Enter before the wait is over", 1.5f, enter, 0.0f, true, 0},
        {"Enter after the wait, no fade: at the end of the frame", 2.1f, enter, 0.0f, true, 1},
        {"the second key", 2.1f, space, 0.0f, true, 1},
        {"a pad's button", 2.1f, pad, 0.0f, true, 1},
        {"a half-second fade first", 2.1f, enter, 0.5f, true, 30},
        {"no level to load", 2.1f, enter, 0.0f, false, 0},
    };
    // Each case reloads the level, so the timer and the fields changed by the previous case start
    // afresh.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Pad port 3 is connected for the pad case and reconnected harmlessly for the others.
        input::testing::connect(3);
        load("change_on_input");
        auto& changer = component<ChangeLevelOnInput>("Changer");
        changer.mFadeDuration = c.fade;
        if (!c.has_level)
            changer.mNextLevel = nullptr;
        // Running one frame short makes the press land in the frame at press_at; for example, 2.1
        // s gives 125 frames run, then the press in frame 126.
        run_seconds(c.press_at - 1.0f / 60.0f);
        c.press();
        // A limit of 100 frames means 101 stands for "never changed".
        const std::uint64_t frames = frames_to_change(100);
        // A press at 1.5 s is expected to do nothing, and one at 2.1 s to act, so the fixture's
        // wait ends somewhere between the two.
        if (c.frames == 0) {
            EXPECT_EQ(frames, 101u) << "no change";
            EXPECT_EQ(level_key(), "change_on_input");
        } else {
            // A half-second fade at 60 frames per second is the 30 frames in its case.
            EXPECT_NEAR(static_cast<double>(frames), static_cast<double>(c.frames), 1.0);
            EXPECT_EQ(level_key(), "result_red");
        }
    }
}

TEST_F(LevelChangeTest, APressAfterTheWaitStillCountsWhenAnEarlierOneDidNot)
{
    load("change_on_input");
    // The early press at 1.5 s is dropped and not stored. A second later, at 2.5 s, nothing has
    // changed, while a fresh press then acts within one frame.
    run_seconds(1.5f);
    input::testing::tap_key(Key::RETURN);
    run_seconds(1.0f);
    EXPECT_EQ(level_key(), "change_on_input");
    input::testing::tap_key(Key::RETURN);
    run_frame();
    EXPECT_EQ(level_key(), "result_red");
}

TEST_F(LevelChangeTest, TheReplayScreenOffersTheLastPlayedLevelOnceThereIsOne)
{
    struct Case {
        const char* last_played;
        const char* expected;
    };
    const Case cases[] = {{nullptr, "result_draw"}, {"result_blue", "result_blue"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // last_played_level is set before the load, so the screen reads it as it starts. With none
        // set, the expected fallback is result_draw.
        last_played_level = c.last_played ? resource::manager::get<space::Level>(c.last_played) : nullptr;
        load("change_to_last");
        input::testing::tap_key(Key::RETURN);
        run_frame();
        EXPECT_EQ(level_key(), c.expected);
    }
}

TEST_F(LevelChangeTest, HoldingPulsesTheObjectAndLoadsOnceHeldLongEnough)
{
    load("change_on_hold");
    ChangeLevelOnHold& holder = component<ChangeLevelOnHold>("Holder");
    const glm::vec3 rest = holder.rest_scale;
    // The fixture gives the holder a rest scale of (2, 1, 1).
    EXPECT_EQ(rest, glm::vec3(2.0f, 1.0f, 1.0f));

    input::testing::press_key(Key::ESCAPE);
    run_frames(30);
    // After 30 held frames, the expected scale and colour both follow sin(10·timer). Scale x is
    // 2·(1.2 + 0.2·wave), and red is 2 + 0.5·wave.
    const float wave = std::sin(10.0f * holder.timer);
    EXPECT_NEAR(object("Holder").transform().scale.x, rest.x * (1.2f + 0.2f * wave), 1e-4f);
    EXPECT_NEAR(component<Sprite>("Holder").color().r, 2.0f + 0.5f * wave, 1e-4f);
    EXPECT_FLOAT_EQ(component<Sprite>("Holder").color().a, 2.0f) << "the colour sum adds the alphas";

    // Released at 0.9 s: back at rest, and the count starts again.
    run_frames(24);
    input::testing::release_key(Key::ESCAPE);
    run_frame();
    EXPECT_EQ(object("Holder").transform().scale, rest);
    EXPECT_FLOAT_EQ(component<Sprite>("Holder").color().r, 1.0f);
    EXPECT_FLOAT_EQ(holder.timer, 0.0f);
    EXPECT_EQ(level_key(), "change_on_hold");

    // Held a full second on a pad's B this time.
    input::testing::connect(2);
    // A frame passes after connecting, so the pad is known before B is held.
    run_frame();
    input::testing::set_button(2, Button::B, true);
    const std::uint64_t frames = frames_to_change();
    // A one-second hold is about 60 frames.
    EXPECT_NEAR(static_cast<double>(frames), 60.0, 1.0);
    EXPECT_EQ(level_key(), "result_blue");
}

TEST_F(LevelChangeTest, NoHoldTimeLoadsAtOnceWithoutInput)
{
    load("change_on_hold");
    // With zero hold time, the very first frame already meets the hold condition, with no input at
    // all.
    component<ChangeLevelOnHold>("Holder").mHoldTime = 0.0f;
    run_frame();
    EXPECT_EQ(level_key(), "result_blue");
}

TEST_F(LevelChangeTest, TheLoadingBarGrowsFromItsLeftEnd)
{
    load("loading");
    core::GameObject& bar = object("Bar");
    EXPECT_FLOAT_EQ(bar.transform().scale.x, 0.0f);
    // At zero progress, the bar has no width and sits at its left end, 2 − 4 = −2; its full width
    // of 8 is centred at 2.
    EXPECT_FLOAT_EQ(bar.transform().position.x, 2.0f - 4.0f) << "its left end";
    struct Case {
        float progress;
        float width;
        float centre;
    };
    // The centre is the left end plus half the width: at 0.5 this is −2 + 4/2 = 0, and at 1.0 it
    // is −2 + 8/2 = 2.
    const Case cases[] = {{0.5f, 4.0f, 2.0f - 2.0f}, {1.0f, 8.0f, 2.0f}, {0.0f, 0.0f, -2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        // The progress is set through the bar's LoadingScreen and shows in the transform only
        // after the next frame.
        bar.get<resource::LoadingScreen>()->set_progress(c.progress);
        run_frame();
        EXPECT_FLOAT_EQ(bar.transform().scale.x, c.width);
        EXPECT_FLOAT_EQ(bar.transform().position.x, c.centre);
    }
}

} // namespace
} // namespace test
