/*
 * Tests LogoLevel on the intro fixture. It checks the order and length of its steps, the overlay
 * that covers each screen as it fades out, and which inputs skip, continue or are ignored. The
 * helpers read the current step, the overlay's alpha and each screen's visibility. frames_to_step
 * counts frames from the current frame until a given step begins.
 */
#include "flow_scene.h"

#include "flow/logo_level.h"

#include <corvane/graphics/sprite.h>
#include <corvane/input/key.h>
#include <corvane/input/testing.h>

namespace test {
namespace {

class LogoTest : public FlowScene {
protected:
    LogoLevel& logo() const { return component<LogoLevel>("Overlay"); }
    float overlay_alpha() const { return component<Sprite>("Overlay").color().a; }
    bool shown(const char* name) const { return component<Sprite>(name).is_visible(); }
    std::uint64_t frames_to_step(std::uint32_t step)
    {
        // frames_until's default limit is 2000 frames, so a step that never comes yields 2001.
        return frames_until([&] { return logo().step == step; });
    }
};

TEST_F(LogoTest, TheScreensFollowEachOtherWithTheirFadesAndHolds)
{
    load("intro");
    struct Stage {
        std::uint32_t step;
        float after; // seconds from the previous stage
        const char* hidden_now; // the screen the overlay has just covered, or null
    };
    // The durations add up to 2+1+1+2+1+1+2+1+1+1 = 13 s, which the total below checks.
    const Stage stages[] = {
        {LogoLevel::first_logo_fade_out, 2.0f, nullptr},
        {LogoLevel::controller_fade_in, 1.0f, "FirstLogo"},
        {LogoLevel::controller_shown, 1.0f, nullptr},
        {LogoLevel::controller_fade_out, 2.0f, nullptr},
        {LogoLevel::second_logo_fade_in, 1.0f, "ControllerScreen"},
        {LogoLevel::second_logo_shown, 1.0f, nullptr},
        {LogoLevel::second_logo_fade_out, 2.0f, nullptr},
        {LogoLevel::title_fade_in, 1.0f, "SecondLogo"},
        {LogoLevel::title_shown, 1.0f, nullptr},
        {LogoLevel::waiting_for_player, 1.0f, nullptr},
    };
    std::uint64_t total = 0;
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.step);
        // Counting starts where the previous stage ended, so each count covers that stage's own
        // duration alone.
        const std::uint64_t frames = frames_to_step(stage.step);
        total += frames;
        // A step ends on the first frame at or past its time; the excess is not carried over.
        EXPECT_NEAR(static_cast<double>(frames), 60.0 * stage.after, 1.0);
        if (stage.hidden_now) {
            EXPECT_FALSE(shown(stage.hidden_now));
            // In the first frame of the step after a fade-out, the screen behind is already hidden
            // and the overlay fully opaque.
            EXPECT_FLOAT_EQ(overlay_alpha(), 1.0f) << "covered in the fade-out's last frame";
        }
    }
    // A tolerance of 0.2 s allows 12 frames of drift across the ten stages.
    EXPECT_NEAR(static_cast<double>(total) / 60.0, 13.0, 0.2);
    EXPECT_TRUE(shown("Title"));

    // Three seconds in the waiting step with no input leave the level unchanged.
    run_seconds(3.0f);
    EXPECT_EQ(level_key(), "intro") << "the title waits for the player";
    input::testing::tap_key(Key::RETURN);
    run_frame();
    // Enter in the waiting step starts the final fade-out, which takes about 30 frames (0.5 s)
    // before result_red loads.
    EXPECT_EQ(logo().step, LogoLevel::final_fade_out);
    const std::uint64_t frames = frames_until([&] { return level_key() != "intro"; });
    EXPECT_NEAR(static_cast<double>(frames), 30.0, 1.0);
    EXPECT_EQ(level_key(), "result_red");
}

TEST_F(LogoTest, AFadeInStartsJustBelowFullCover)
{
    load("intro");
    // At the first frame of controller_fade_in, the overlay still covers everything. One frame
    // later, its alpha must be strictly between 0.95 and 1.
    frames_to_step(LogoLevel::controller_fade_in);
    EXPECT_FLOAT_EQ(overlay_alpha(), 1.0f);
    EXPECT_FALSE(shown("FirstLogo"));
    run_frame();
    EXPECT_LT(overlay_alpha(), 1.0f);
    EXPECT_GT(overlay_alpha(), 0.95f);
}

TEST_F(LogoTest, InputAtEachStage)
{
    struct Case {
        const char* what;
        std::uint32_t step; // the press comes in the first frame of this step
        Key key;
        bool pad;
        const char* level_after; // right after the press
    };
    const Case cases[] = {
        {"Escape skips from the controller fade-out", LogoLevel::controller_fade_out, Key::ESCAPE, false, "result_red"},
        {"Escape skips from the first logo", LogoLevel::first_logo, Key::ESCAPE, false, "result_red"},
        {"Enter during the title's hold is ignored", LogoLevel::title_shown, Key::RETURN, false, "intro"},
        {"A on a pad continues from the wait", LogoLevel::waiting_for_player, Key(), true, "intro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input::testing::connect(2);
        load("intro");
        // The first logo is treated as the step present right after the load, so no frames are run
        // before the press.
        if (c.step != LogoLevel::first_logo)
            frames_to_step(c.step);
        if (c.pad)
            input::testing::tap_button(2, Button::A);
        else
            input::testing::tap_key(c.key);
        run_frame();
        EXPECT_EQ(level_key(), c.level_after);
        // Enter in title_shown is dropped: a full second into the waiting step, no continue has
        // happened.
        if (c.step == LogoLevel::title_shown) {
            frames_to_step(LogoLevel::waiting_for_player);
            run_seconds(1.0f);
            EXPECT_EQ(logo().step, LogoLevel::waiting_for_player) << "the early press was not kept";
        }
        if (c.pad) {
            // The pad's A continues from the waiting step. The level is still intro right after,
            // because the final fade-out has only begun.
            EXPECT_EQ(logo().step, LogoLevel::final_fade_out);
        }
    }
}

} // namespace
} // namespace test
