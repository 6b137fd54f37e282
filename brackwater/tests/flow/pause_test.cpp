/*
 * Tests pausing in the play_with_pause fixture. It covers the ways into the pause menu (P, Escape,
 * a pad's Start, focus loss), the menu's answers, level changes with the menu open, and play held
 * by disconnected controllers. The menu counts as open while its space exists. Play is held when
 * the main space reports paused, and pause_holds counts the reasons for the hold. The pause sound
 * count tells how many menus were opened.
 */
#include "flow_scene.h"

#include "flow/create_pause.h"
#include "flow/pause_menu.h"
#include "flow/play_pause.h"
#include "player/player_input.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/input/key.h>
#include <corvane/input/testing.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace test {
namespace {

class PauseTest : public FlowScene {
protected:
    // The menu lives in its own space, so its presence shows in the game's space list.
    bool menu_open() const { return game->find_space(CreatePause::PAUSE_SPACE) != nullptr; }
    // Each opened menu plays one sound, so the history length counts menus opened.
    std::size_t pause_sounds() const { return component<audio::SoundEmitter>("PauseController").history().size(); }
    glm::vec3 position(const char* name) const { return object(name).transform().position; }
    // The pause level with pads 0 and 1 plugged in before it starts.
    void start_with_two_pads()
    {
        input::testing::connect(0);
        input::testing::connect(1);
        // A frame passes after connecting, so both pads are registered before the level starts.
        run_frame();
        load("play_with_pause");
    }
    // A held play space always has a reason that the player sees.
    void expect_consistent(const char* when) const
    {
        EXPECT_EQ(main().is_paused(), pause_holds(main()) > 0) << when;
    }
};

TEST_F(PauseTest, EachWayInOpensOneMenuAndHoldsThePlay)
{
    struct Case {
        const char* what;
        std::function<void()> request;
    };
    const Case cases[] = {
        {"P", [] { input::testing::tap_key(Key::P); }},
        {"Escape", [] { input::testing::tap_key(Key::ESCAPE); }},
        {"a pad's Start", [] { input::testing::tap_button(1, Button::Start); }},
        {"a focus loss", [] { input::testing::lose_focus(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_with_two_pads();
        run_frames(30);
        // Pushing pad 0's stick would move a player if the play were not held.
        input::testing::set_left_stick(0, {1.0f, 0.0f});
        c.request();
        run_frame();
        EXPECT_TRUE(menu_open());
        EXPECT_TRUE(main().is_paused());
        EXPECT_EQ(pause_sounds(), 1u);
        const glm::vec3 standing = position("Player1");
        run_frames(30);
        // The position is taken after the menu opened and compared 30 frames later.
        EXPECT_EQ(position("Player1"), standing) << "nothing moves under the menu";

        // P again is the menu's to answer: it resumes, and no second menu opens.
        input::testing::tap_key(Key::P);
        // Two frames give the menu time to answer and then close.
        run_frames(2);
        EXPECT_EQ(pause_sounds(), 1u);
        EXPECT_FALSE(menu_open());
        EXPECT_FALSE(main().is_paused());
        // The stick and focus are restored, so the next case starts neutral and in focus.
        input::testing::set_left_stick(0, {0.0f, 0.0f});
        input::testing::gain_focus();
    }
}

TEST_F(PauseTest, EveryWayInInOneFrameStillOpensOneMenu)
{
    input::testing::connect(0);
    run_frame();
    load("play_with_pause");
    input::testing::lose_focus();
    input::testing::lose_focus();
    input::testing::tap_key(Key::P);
    input::testing::tap_key(Key::ESCAPE);
    input::testing::tap_button(0, Button::Start);
    run_frame();
    // Five requests in one frame still yield one sound and one hold. The game then has two spaces:
    // the play and the menu.
    EXPECT_EQ(pause_sounds(), 1u);
    EXPECT_EQ(pause_holds(main()), 1);
    EXPECT_EQ(game->spaces().size(), 2u);
}

TEST_F(PauseTest, TheMenuResumesOrChangesTheLevel)
{
    struct Case {
        const char* what;
        std::function<void()> answer;
        const char* level; // null: resumed
    };
    const Case cases[] = {
        {"Escape", [] { input::testing::tap_key(Key::ESCAPE); }, nullptr},
        {"P", [] { input::testing::tap_key(Key::P); }, nullptr},
        {"the pad's B", [] { input::testing::tap_button(0, Button::B); }, nullptr},
        {"Enter on the first entry", [] { input::testing::tap_key(Key::RETURN); }, nullptr},
        {"down, then A", [] { input::testing::tap_button(0, Button::DPadDown); }, "result_red"},
        {"up (wrapping), then Enter", [] { input::testing::tap_key(Key::UP); }, "result_red"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Events are cleared per case, so the counts below belong to this case alone.
        events = {};
        input::testing::connect(0);
        load("play_with_pause");
        input::testing::tap_key(Key::P);
        run_frames(2);
        ASSERT_TRUE(menu_open());
        c.answer();
        run_frame();
        // In level cases, the first answer moves the selection onto the level entry, either down,
        // or up by wrapping, and Enter confirms it below.
        if (c.level) {
            input::testing::tap_key(Key::RETURN);
            run_frame();
            EXPECT_EQ(events.level_changes, std::vector<std::string>{c.level});
        } else {
            EXPECT_EQ(events.resumes, 1);
        }
        run_frame();
        EXPECT_FALSE(menu_open()) << "closed at the end of the answering frame";
        EXPECT_FALSE(main().is_paused());
        if (c.level) {
            const std::string before = level_key();
            const std::uint64_t frames = frames_until([&] { return level_key() != before; });
            // The new level arrives about 30 frames later, after a 0.5 s fade, with two frames of
            // slack.
            EXPECT_NEAR(static_cast<double>(frames), 30.0, 2.0) << "after a 0.5 s fade to black";
            EXPECT_EQ(level_key(), c.level);
            expect_consistent("after the level change");
        }
    }
}

TEST_F(PauseTest, APauseRightAfterAResumeNeverLeavesThePlayHeldWithoutAMenu)
{
    input::testing::connect(0);
    run_frame();
    load("play_with_pause");
    input::testing::tap_key(Key::P);
    run_frames(2);
    // A resume and a fresh pause request in consecutive frames must never leave play held without
    // a menu.
    input::testing::tap_key(Key::ESCAPE); // the menu resumes in this frame...
    run_frame();
    input::testing::tap_key(Key::P); // ...and the play asks for a pause in the next
    for (int frame = 0; frame < 4; ++frame) {
        run_frame();
        // In each of the four frames, play is held exactly when the menu is open.
        EXPECT_EQ(main().is_paused(), menu_open()) << "frame " << frame;
        expect_consistent("after the resume");
    }
}

// Without a level the menu would be an empty space holding the play for good.
TEST_F(PauseTest, APauseWithoutItsLevelIsRefusedNamingTheKey)
{
    // A missing key and a null level are both expected to throw a runtime_error that names
    // "PauseLevel".
    for (const char* properties : {"{}", R"({"PauseLevel": null})"}) {
        SCOPED_TRACE(properties);
        try {
            add_object(R"({"name": "Levelless", "components": [{"type": "CreatePause", "properties": )" +
                       std::string(properties) + "}]}");
            ADD_FAILURE() << "a pause without a level started";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("\"PauseLevel\""), std::string::npos) << error.what();
        }
        // The test expects the object to exist after the failed add, so it destroys and flushes
        // it; otherwise the next round's "Levelless" could find the old one.
        object("Levelless").destroy();
        main().flush_destroyed();
    }
}

TEST_F(PauseTest, LeavingTheLevelWithTheMenuOpenClosesIt)
{
    load("play_with_pause");
    input::testing::tap_key(Key::P);
    run_frame();
    ASSERT_TRUE(menu_open());
    // A direct level load, not the menu, leaves the level while the menu is open.
    main().load_level(resource::manager::get<space::Level>("result_blue"));
    run_frames(2);
    EXPECT_FALSE(menu_open());
    EXPECT_FALSE(main().is_paused()) << "the next level runs";
    // The menu's hold is released, as well as the menu space closed.
    EXPECT_EQ(pause_holds(main()), 0);
}

TEST_F(PauseTest, ALostControllerHoldsThePlayUntilItIsBack)
{
    struct Case {
        const char* what;
        std::vector<unsigned> lost;
        std::vector<unsigned> back_first; // the play still waits after these
        bool menu_meanwhile;
    };
    const Case cases[] = {
        {"one controller", {0}, {}, false},
        {"two controllers, one back", {0, 1}, {1}, false},
        {"with the menu opened and resumed meanwhile", {0}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_with_two_pads();
        run_frames(10);
        for (const unsigned port : c.lost)
            input::testing::disconnect(port);
        run_frame();
        EXPECT_TRUE(main().is_paused());
        // Each disconnected port adds its own hold, so two lost pads count two.
        EXPECT_EQ(pause_holds(main()), static_cast<int>(c.lost.size()));
        if (c.menu_meanwhile) {
            input::testing::lose_focus();
            run_frames(2);
            ASSERT_TRUE(menu_open());
            input::testing::tap_key(Key::ESCAPE);
            run_frames(2);
            EXPECT_FALSE(menu_open());
            // Resuming from the menu lifts only the menu's hold, not the controller's.
            EXPECT_TRUE(main().is_paused()) << "resuming the menu does not bring the controller back";
            input::testing::gain_focus();
        }
        for (const unsigned port : c.back_first)
            input::testing::connect(port);
        // With only some of the lost pads back, play still waits.
        run_frames(2);
        EXPECT_TRUE(main().is_paused());
        for (const unsigned port : c.lost)
            input::testing::connect(port);
        run_frames(2);
        EXPECT_FALSE(main().is_paused()) << "every controller is back";
        expect_consistent("at the end");
    }
}

TEST_F(PauseTest, AControllerBackWhileTheMenuIsOpenLeavesTheMenuInCharge)
{
    input::testing::connect(0);
    run_frame();
    load("play_with_pause");
    input::testing::disconnect(0);
    run_frame();
    // The P is ignored because the play is held by the lost pad; the focus loss is what opens the
    // menu.
    input::testing::tap_key(Key::P); // a paused play reads no keys: the focus loss opens it
    input::testing::lose_focus();
    run_frame();
    ASSERT_TRUE(menu_open());
    input::testing::connect(0);
    run_frames(2);
    // The reconnected pad lifts only its own hold, so the menu's hold keeps play paused until
    // Escape.
    EXPECT_TRUE(main().is_paused()) << "the menu still holds the play";
    input::testing::tap_key(Key::ESCAPE);
    run_frames(2);
    EXPECT_FALSE(main().is_paused());
    EXPECT_FALSE(menu_open());
}

} // namespace
} // namespace test
