/*
 * Checks what a Victory event does in a scene. The main space pauses, a sign shows with a sound
 * and slides in and out, and after a wait the screen fades through a full-screen cover sprite. The
 * level set for the winning team then loads, and the space runs again. The fixture dispatches
 * victories directly, counts frames until the level key changes, and checks that the space is
 * unpaused with no pause holds. Further cases cover teams without a result level, a second
 * victory, other pauses, focus and controller loss, a timer raising Victory, and buildings
 * finishing in the same frame.
 */
#include "flow_scene.h"

#include "flow/create_pause.h"
#include "flow/play_pause.h"
#include "flow/victory_sign.h"
#include "materials/building.h"
#include "materials/victory.h"
#include "player/player_input.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/event/dispatcher.h>
#include <corvane/graphics/sprite.h>
#include <corvane/input/key.h>
#include <corvane/input/testing.h>

#include <algorithm>

namespace test {
namespace {

class VictoryTest : public FlowScene {
protected:
    VictorySign& sign() const { return component<VictorySign>("Sign"); }
    // The event is dispatched outside a frame, and tests check its effect, such as the pause,
    // right after this call.
    void win(Team team) { event::dispatcher::dispatch(Victory(team)); }
    // Frames until the main space shows another level.
    std::uint64_t frames_until_level_changes(std::uint64_t limit = 1000)
    {
        const std::string before = level_key();
        // The level key is taken before waiting, so any change ends the wait; limit caps the
        // frames spent.
        return frames_until([&] { return level_key() != before; }, limit);
    }
    // The road goes on: the space runs and nothing holds it still.
    void expect_running() const
    {
        EXPECT_FALSE(main().is_paused());
        // pause_holds counts what keeps the space paused, so zero means the victory released its
        // hold.
        EXPECT_EQ(pause_holds(main()), 0);
    }
};

TEST_F(VictoryTest, EachResultLoadsItsLevelAfterTheSignAndTheFade)
{
    struct Case {
        Team team;
        const char* level; // null: the result is ignored
    };
    const Case cases[] = {
        {Team::red, "result_red"},
        {Team::blue, "result_blue"},
        {Team::draw, "result_draw"},
        {Team::green, nullptr},
        {Team::yellow, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Team::names()[c.team]);
        load("victory");
        win(c.team);
        // Green and yellow have no result level: no pause, no sign, and the level is unchanged
        // after 7 s, more than the 6 s a handled result takes.
        if (!c.level) {
            EXPECT_FALSE(main().is_paused());
            EXPECT_FALSE(component<Sprite>("Sign").is_visible());
            run_seconds(7.0f);
            EXPECT_EQ(level_key(), "victory");
            continue;
        }
        EXPECT_TRUE(main().is_paused());
        EXPECT_TRUE(component<Sprite>("Sign").is_visible());
        EXPECT_EQ(component<audio::SoundEmitter>("Sign").history().size(), 1u) << "the end sound";
        const std::uint64_t frames = frames_until_level_changes();
        // TimeUntilFade + FadeDuration, with the defaults 3 + 3.
        EXPECT_NEAR(static_cast<double>(frames) / 60.0, 6.0, 0.05);
        EXPECT_EQ(level_key(), c.level);
        expect_running();
    }
}

TEST_F(VictoryTest, TheSignSlidesInHoldsAndSlidesOutWhileTheScreenFades)
{
    load("victory");
    win(Team::blue);
    // x refers to the live transform position, so it reads the current value after each frame.
    const float& x = object("Sign").transform().position.x;
    EXPECT_FLOAT_EQ(x, VictorySign::SIGN_START_X);
    float peak = x;
    // Keeps the largest x over the first 0.6 s to catch the overshoot before the sign settles.
    for (std::uint64_t frame = 0; frame < frames_of(0.6f); ++frame) {
        run_frame();
        peak = std::max(peak, x);
    }
    EXPECT_NEAR(peak, 0.2f, 0.005f) << "overshoots to 0.2 (the next stretch starts in the frame it is reached)";
    run_seconds(0.5f);
    EXPECT_NEAR(x, 0.0f, 1e-6f) << "then holds at 0";
    run_seconds(1.0f);
    // 0.6 + 0.5 + 1.0 = 2.1 s after the victory the sign has reached x = 3.
    EXPECT_NEAR(x, 3.0f, 1e-6f) << "gone after 2.1 s in all";

    EXPECT_FALSE(main().find_object("WhiteSpriteCoveringAllScreen"));
    // 2.1 + 0.9 = 3 s is when the fade starts under the defaults; 1.5 s and one frame later the
    // cover is half way through its 3 s fade.
    run_seconds(0.9f + 1.5f + 1.0f / 60.0f); // 1.5 s into the fade
    const core::ObjectPtr cover = main().find_object("WhiteSpriteCoveringAllScreen");
    ASSERT_TRUE(cover);
    const math::Color colour = cover->get<Sprite>()->color();
    EXPECT_FLOAT_EQ(colour.r, 0.0f) << "black";
    EXPECT_NEAR(colour.a, 0.5f, 0.02f) << "half way through the fade";
}

TEST_F(VictoryTest, ASecondVictoryReplacesTheLevelButFadesOnlyOnce)
{
    load("victory");
    win(Team::blue);
    run_seconds(1.0f);
    win(Team::red);
    // The second victory plays the sound again, so the history holds two entries.
    EXPECT_EQ(component<audio::SoundEmitter>("Sign").history().size(), 2u);
    run_seconds(2.5f);
    // However many victories arrive, only one cover sprite exists.
    EXPECT_EQ(main().find_all(std::string_view("WhiteSpriteCoveringAllScreen")).size(), 1u);
    const std::uint64_t frames = frames_until_level_changes();
    // 1 + 2.5 + 2.5 = 6 s after the first victory, so the second did not restart the timing.
    EXPECT_NEAR(static_cast<double>(frames) / 60.0, 2.5, 0.05) << "timed from the first victory";
    EXPECT_EQ(level_key(), "result_red");
}

TEST_F(VictoryTest, AResultWithoutALevelLetsThePlayGoOnAfterTheFade)
{
    load("victory");
    // With no blue level set, the victory ends without loading anything.
    sign().mBlueVictory = nullptr;
    win(Team::blue);
    // At 5.9 s the space is still paused; by 6.1 s the fade is over, the level is unchanged and
    // the space runs again.
    run_seconds(5.9f);
    EXPECT_TRUE(main().is_paused());
    run_seconds(0.2f);
    EXPECT_EQ(level_key(), "victory");
    expect_running();
    win(Team::red);
    EXPECT_FALSE(main().is_paused()) << "the round is over: later victories change nothing";
}

TEST_F(VictoryTest, APauseForAnotherReasonNeitherCountsNorFades)
{
    load("victory");
    // P pauses the space for some other reason; the sign's timer must stay at 0 and no cover
    // appears during 7 s.
    input::testing::tap_key(Key::P);
    run_frame();
    ASSERT_TRUE(main().is_paused());
    run_seconds(7.0f);
    EXPECT_FLOAT_EQ(sign().timer, 0.0f);
    EXPECT_FALSE(main().find_object("WhiteSpriteCoveringAllScreen"));
    EXPECT_EQ(level_key(), "victory");
}

TEST_F(VictoryTest, AFocusLossDuringTheVictoryNeitherStopsNorResumesIt)
{
    for (const bool resume_in_menu : {false, true}) {
        SCOPED_TRACE(resume_in_menu ? "resumed from the menu" : "menu left open");
        load("victory");
        win(Team::blue);
        run_seconds(1.0f);
        input::testing::lose_focus();
        run_frames(2);
        EXPECT_TRUE(game->find_space("Pause")) << "the focus loss opens the pause menu";
        // Escape closes the Pause space, yet the main space stays paused because the victory still
        // holds it.
        if (resume_in_menu) {
            input::testing::tap_key(Key::ESCAPE);
            run_frames(3);
            EXPECT_EQ(events.resumes, 1);
            EXPECT_FALSE(game->find_space("Pause"));
            EXPECT_TRUE(main().is_paused()) << "the victory still holds the play";
        }
        const std::uint64_t frames = frames_until_level_changes();
        // Counted from the 1 s mark, under 400 frames shows that the fade finishes at about the
        // usual time.
        EXPECT_LT(frames, 400u) << "the fade still leads on";
        EXPECT_EQ(level_key(), "result_blue");
        run_frames(2);
        expect_running();
        EXPECT_FALSE(game->find_space("Pause"));
        // Focus and the event counters are restored so the next pass starts from the same state.
        input::testing::gain_focus();
        events = {};
    }
}

TEST_F(VictoryTest, AControllerLostOrBackDuringTheVictoryDoesNotResumeThePlay)
{
    for (const bool comes_back : {true, false}) {
        SCOPED_TRACE(comes_back ? "back during the victory" : "still gone at the level change");
        // Connecting before the load gives Player1 a controller, which the assertion below needs.
        input::testing::connect(0);
        run_frame();
        load("victory");
        ASSERT_TRUE(component<PlayerInput>("Player1").controller);
        win(Team::red);
        run_seconds(1.0f);
        input::testing::disconnect(0);
        run_frame();
        EXPECT_TRUE(component<PlayerInput>("Player1").disconnection_message);
        if (comes_back) {
            input::testing::connect(0);
            run_frame();
            EXPECT_FALSE(component<PlayerInput>("Player1").disconnection_message);
            run_frame();
            EXPECT_TRUE(main().is_paused()) << "the victory still holds the play";
        }
        frames_until_level_changes();
        EXPECT_EQ(level_key(), "result_red");
        expect_running();
        // Reconnects controller 0 so the next pass starts with it connected.
        input::testing::connect(0);
        run_frame();
    }
}

TEST_F(VictoryTest, TheClockCannotPauseTheResultLevel)
{
    // The timer runs after the sign, so it raises Victory again in the frame the fade unpauses.
    load("victory_by_time");
    frames_until_level_changes();
    EXPECT_EQ(level_key(), "result_draw");
    // A few frames after the change the result level still runs, and no new victory has changed
    // it.
    run_frames(3);
    expect_running();
    EXPECT_EQ(level_key(), "result_draw");
}

TEST_F(VictoryTest, AfterAVictoryNoBuildingRisesAnyFurther)
{
    load("victory_by_building");
    Building& red = component<Building>("RedHouse");
    Building& blue = component<Building>("BlueHouse");
    const auto complete = [](Building& building) {
        for (Recipe::RecipeElement& element : building.recipe.mElements)
            element.delivered = true;
    };
    // Both reach their last level in the same frame: the first one's victory stops the second.
    red.level = Building::MAX_LEVEL - 1;
    blue.level = Building::MAX_LEVEL - 1;
    complete(red);
    complete(blue);
    run_frame();
    EXPECT_EQ(red.level, Building::MAX_LEVEL);
    EXPECT_EQ(blue.level, Building::MAX_LEVEL - 1);
    // Only red's victory was raised; blue stayed one level short even though its recipe was
    // complete.
    EXPECT_EQ(events.victories, std::vector<int>{Team::red});

    // Deliveries during the victory screen and in the frame it lets go change nothing.
    complete(blue);
    // Neither the completed recipe nor a direct level_up during the victory raises another victory
    // or shifts the 6 s until the result loads.
    red.level_up();
    const std::uint64_t frames = frames_until_level_changes();
    EXPECT_NEAR(static_cast<double>(frames) / 60.0, 6.0, 0.05);
    EXPECT_EQ(level_key(), "result_red");
    EXPECT_EQ(events.victories, std::vector<int>{Team::red});
}

} // namespace
} // namespace test
