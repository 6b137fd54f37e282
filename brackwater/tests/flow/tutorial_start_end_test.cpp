/*
 * Exercises the tutorial's start and end in a scene. A TutorialSigns board that reaches its ending
 * step cross-fades its child sprites Text1 to Text4. A TutorialStartEnd then counts that board in
 * its progress field, and at a count of two it ends the tutorial and loads the next level. Each
 * test loads a level, may add objects from JSON, forces the board onto its ending with
 * start_ending, then steps frames and checks sprite visibility and alpha, journal lines and
 * captured message boxes. Each missing object or component should raise exactly one message box,
 * and none after a fresh load.
 */
#include "flow_scene.h"
#include "tutorial_journal.h"

#include "flow/tutorial_begin.h"
#include "flow/tutorial_signs.h"
#include "flow/tutorial_start_end.h"

#include <corvane/event/dispatcher.h>
#include <corvane/graphics/sprite.h>

#include <array>
#include <string>
#include <vector>

namespace test {
namespace {

// A board that plays its ending, with all four texts.
const char* const FULL_BOARD = R"({"name": "Board", "components": [{"type": "TutorialSigns",
    "properties": {"ShowEndingText": true}}], "children": [{"name": "Text1", "components": [{"type": "Sprite"}]},
    {"name": "Text2", "components": [{"type": "Sprite"}]}, {"name": "Text3", "components": [{"type": "Sprite"}]},
    {"name": "Text4", "components": [{"type": "Sprite"}]}]})";

class TutorialStartEndTest : public FlowScene {
protected:
    void SetUp() override
    {
        FlowScene::SetUp();
        // Raised message boxes are collected in message_boxes, so tests can count them and search
        // their text.
        capture_message_boxes();
    }

    // Finds the Sprite on the object named "Text" plus the number; the number is not range-checked
    // here.
    Sprite& text(int number) const { return component<Sprite>("Text" + std::to_string(number)); }
    // A text on screen: shown and not faded out.
    bool on_screen(int number) const { return text(number).is_visible() && text(number).color().a > 0.0f; }
    bool exists(std::string_view name) const { return static_cast<bool>(main().find_object(name)); }
    // The board shows its ending step.
    void start_ending(TutorialSigns& board)
    {
        // Marks the board as started and puts its index one short of ENDING_STEP, so the single
        // advance() below lands on the ending step without running the earlier steps.
        board.mStarted = true;
        board.index = TutorialSigns::ENDING_STEP - 1;
        board.advance();
    }

    // Holds the tutorial's events as text lines such as "begin", "round start" and "all done";
    // tests clear it between cases and compare or count its lines.
    TutorialJournal journal;
};

TEST_F(TutorialStartEndTest, TheEndingPlaysFourCrossFadedTextsOnceThenCountsTheBoard)
{
    load("tutorial_ending");
    TutorialSigns& board = component<TutorialSigns>("Board");
    TutorialStartEnd& bracket = component<TutorialStartEnd>("TutorialStartEnd");
    start_ending(board);
    EXPECT_TRUE(board.ending);
    EXPECT_FALSE(board.owner().get<Sprite>()->is_visible()) << "the board gives way to the texts";
    // Text1 is visible but at alpha 0 when the ending starts, so it fades in from the first frame
    // instead of appearing at once.
    EXPECT_TRUE(text(1).is_visible());
    EXPECT_EQ(text(1).color().a, 0.0f);

    std::array<std::uint64_t, 4> shown_at{}; // the first frame each text is seen at all
    std::uint64_t counted_at = 0;
    // 27 s covers four 6.5 s slots (26 s) plus a spare second for the board to be counted.
    for (std::uint64_t frame = 1; frame <= frames_of(27.0f); ++frame) {
        run_frame();
        for (int number = 1; number <= 4; ++number) {
            const float alpha = text(number).color().a;
            ASSERT_GE(alpha, 0.0f) << "text " << number << " at frame " << frame;
            ASSERT_LE(alpha, 1.0f) << "text " << number << " at frame " << frame;
            // Frames start at 1 so that 0 in shown_at can mean "not seen yet".
            if (!shown_at[number - 1] && text(number).is_visible() && alpha > 0.0f)
                shown_at[number - 1] = frame;
        }
        if (!counted_at && bracket.progress == 1)
            counted_at = frame;
        // At 7 s Text1 is half out and Text2 half in, and by 8 s Text1 is hidden, so the two fades
        // overlap instead of running one after the other.
        if (frame == frames_of(7.0f)) {
            EXPECT_NEAR(text(1).color().a, 0.5f, 0.05f) << "half faded out";
            EXPECT_NEAR(text(2).color().a, 0.5f, 0.05f) << "half faded in";
        }
        if (frame == frames_of(8.0f)) {
            EXPECT_FALSE(text(1).is_visible());
        }
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(static_cast<double>(shown_at[i]), 1.0 + 390.0 * i, 2.0) << "text " << i + 1;
    EXPECT_NEAR(static_cast<double>(counted_at), 1560.0, 3.0) << "after 4 × 6.5 s";
    // Once the ending is over the board leaves its ending state with text_index at TEXT_COUNT, and
    // Text4 stays fully opaque.
    EXPECT_FALSE(board.ending);
    EXPECT_EQ(board.text_index, TutorialSigns::TEXT_COUNT);
    EXPECT_TRUE(text(4).is_visible()) << "until the tutorial is over";
    EXPECT_EQ(text(4).color().a, 1.0f);

    // Shown its ending step again, the board keeps its last text and is not counted twice, so
    // one board alone never ends the tutorial.
    event::dispatcher::dispatch(TutorialBegin());
    run_seconds(8.0f);
    ASSERT_EQ(level_key(), "tutorial_ending");
    EXPECT_EQ(component<TutorialStartEnd>("TutorialStartEnd").progress, 1);
    EXPECT_EQ(component<TutorialSigns>("Board").text_index, TutorialSigns::TEXT_COUNT);
    EXPECT_TRUE(message_boxes.empty());
}

TEST_F(TutorialStartEndTest, AMissingTextLeavesItsSlotEmptyAndTheTextShownBeforeFadesOut)
{
    // The texts that each board has.
    const std::vector<int> boards[] = {{1, 3, 4}, {1, 4}, {2, 3, 4}, {1, 2, 3}};
    // Every slot is checked at least once with its text missing: Text2 is absent twice, and Text1,
    // Text3 and Text4 once each.
    for (const std::vector<int>& texts : boards) {
        SCOPED_TRACE(testing::PrintToString(texts));
        // A fresh load drops the objects added for the previous case.
        load("tutorial_next");
        add_object(R"({"name": "PreTutorialSign", "components": [{"type": "Sprite"}]})");
        add_object(R"({"name": "TutorialStartEnd", "components": [{"type": "TutorialStartEnd"}]})");
        std::string children;
        for (const int number : texts)
            children += std::string(children.empty() ? "" : ", ") + R"({"name": "Text)" + std::to_string(number) +
                        R"(", "components": [{"type": "Sprite", "properties": {"Color": [1, 1, 1, 0],
                        "Visible": false}}]})";
        add_object(R"({"name": "Board", "components": [{"type": "Sprite"}, {"type": "TutorialSigns",
            "properties": {"ShowEndingText": true}}], "children": [)" + children + "]}");
        start_ending(component<TutorialSigns>("Board"));

        // In the middle of each slot only its own text is on screen, if the board has it.
        for (int slot = 0; slot < 4; ++slot) {
            // The first 3.25 s reaches the middle of slot 1, and each later 6.5 s wait moves on to
            // the middle of the next slot.
            run_seconds(slot == 0 ? 3.25f : 6.5f);
            for (const int number : texts)
                EXPECT_EQ(on_screen(number), number == slot + 1) << "text " << number << " in slot " << slot + 1;
        }
        // 3.25 + 3 × 6.5 + 4 = 26.75 s, past the 26 s ending, so the board has been counted by
        // now.
        run_seconds(4.0f);
        EXPECT_EQ(component<TutorialStartEnd>("TutorialStartEnd").progress, 1);
        // After the ending only Text4 stays on screen; when Text4 is missing, Text3 has faded out,
        // and no text is left.
        for (const int number : texts)
            EXPECT_EQ(on_screen(number), number == 4) << "text " << number << " after the ending";
    }
}

TEST_F(TutorialStartEndTest, TheTutorialEndsOnceExactlyAfterTheSecondBoard)
{
    struct Case {
        int progress;
        bool ends;
    };
    // Only a progress of exactly 2 ends the tutorial; at 1 or 3 the level stays for 12 s and the
    // journal stays empty.
    for (const Case c : {Case{1, false}, Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE(c.progress);
        journal.lines.clear();
        load("tutorial_ending");
        TutorialStartEnd& bracket = component<TutorialStartEnd>("TutorialStartEnd");
        // Text4 is made visible so the test can see the end hide it.
        text(4).set_visible(true);
        bracket.progress = c.progress;
        if (!c.ends) {
            run_seconds(12.0f);
            EXPECT_TRUE(journal.lines.empty());
            EXPECT_EQ(level_key(), "tutorial_ending");
            continue;
        }
        // 301 frames is just over 5 s at 60 frames a second.
        const std::uint64_t waited = frames_until([&] { return journal.count("all done") > 0; });
        EXPECT_NEAR(static_cast<double>(waited), 301.0, 1.0) << "just after TimeUntilChange";
        EXPECT_FALSE(text(4).is_visible()) << "the end hides the last text";
        const std::uint64_t faded = frames_until([&] { return level_key() != "tutorial_ending"; });
        EXPECT_NEAR(static_cast<double>(faded), 30.0, 1.0) << "half a second of fade";
        EXPECT_EQ(level_key(), "tutorial_next");
        // After the level change the journal holds a single "all done", so the end was raised only
        // once.
        EXPECT_EQ(journal.lines, std::vector<std::string>{"all done"}) << "the end comes once";
    }
}

TEST_F(TutorialStartEndTest, ThePresentationShowsTheSignUntilItsEndAndBeginsTheTutorialBeforeTheRound)
{
    load("tutorial_presentation");
    EXPECT_TRUE(component<Sprite>("PreTutorialSign").is_visible());
    // Waits until the Countdown object appears; by that frame the pre-tutorial sign must be gone
    // and the journal still empty.
    const std::uint64_t flown = frames_until([&] { return exists("Countdown"); });
    ASSERT_LE(flown, 1000u);
    EXPECT_FALSE(exists("PreTutorialSign")) << "gone with the end of the flight";
    EXPECT_TRUE(journal.lines.empty());
    // "begin" is logged only after Countdown exists, and "round start" follows within two seconds,
    // in that order.
    frames_until([&] { return !journal.lines.empty(); });
    run_seconds(2.0f);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"begin", "round start"}));
    EXPECT_TRUE(message_boxes.empty());
}

TEST_F(TutorialStartEndTest, EachMissingPieceIsReportedOnceAndSkipped)
{
    struct Case {
        const char* what;
        std::vector<const char*> objects;
        const char* report; // a part of the one message shown
        // Set where a report is raised only once a board's ending has played, so the case runs
        // that ending first.
        bool ends_the_board;
    };
    const char* const bracket = R"({"name": "TutorialStartEnd", "components": [{"type": "TutorialStartEnd"}]})";
    // Text1 has no components, and Text2 to Text4 are absent.
    const char* const mute_board = R"({"name": "Board", "components": [{"type": "TutorialSigns",
        "properties": {"ShowEndingText": true}}], "children": [{"name": "Text1"}]})";
    const Case cases[] = {
        {"no pre-tutorial sign", {bracket}, "The level has no object \"PreTutorialSign\"", false},
        {"a sign with nothing to draw", {R"({"name": "PreTutorialSign"})", bracket},
         "\"PreTutorialSign\" has nothing to draw", false},
        {"a board without its texts",
         {R"({"name": "PreTutorialSign", "components": [{"type": "Sprite"}]})", bracket, mute_board},
         "\"Board\" shows the tutorial's ending but lacks some of the children \"Text1\" to \"Text4\"", true},
        {"no TutorialStartEnd to count the board", {FULL_BOARD}, "no object with a TutorialStartEnd", true},
    };
    // One problem told keeps none of the others quiet; the second time round nothing is told.
    for (const bool again : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (again ? ", again" : ""));
            message_boxes.clear();
            // Loads tutorial_next afresh, so the only objects present are the ones the case adds.
            load("tutorial_next");
            for (const char* object : c.objects)
                add_object(object);
            if (c.ends_the_board) {
                TutorialSigns& board = component<TutorialSigns>("Board");
                start_ending(board);
                run_seconds(27.0f);
                EXPECT_FALSE(board.ending) << "the ending runs its time without its texts";
                // A TutorialStartEnd still counts the board once, even though the board had no
                // texts to show.
                if (exists("TutorialStartEnd")) {
                    EXPECT_EQ(component<TutorialStartEnd>("TutorialStartEnd").progress, 1);
                }
            }
            // On the second pass the same problems, after a fresh load, raise no message box at
            // all.
            if (again) {
                EXPECT_TRUE(message_boxes.empty());
                continue;
            }
            // Exactly one box per case shows that one problem neither hides nor duplicates the
            // others.
            ASSERT_EQ(message_boxes.size(), 1u);
            EXPECT_NE(message_boxes[0].find(c.report), std::string::npos) << message_boxes[0];
        }
    }
}

TEST_F(TutorialStartEndTest, ATutorialObjectWithoutItsComponentBeginsTheTutorialAndIsReportedForTheSignAndTheEnd)
{
    load("presentation_without_points");
    // The object has the right name but no TutorialStartEnd component.
    add_object(R"({"name": "TutorialStartEnd"})");
    frames_until([&] { return journal.count("round start") > 0; });
    // Without the component the tutorial still begins and the round starts; the only complaint is
    // that the pre-tutorial sign stays.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"begin", "round start"}));
    ASSERT_EQ(message_boxes.size(), 1u);
    EXPECT_NE(message_boxes[0].find("\"TutorialStartEnd\" has no TutorialStartEnd: its pre-tutorial sign stays"),
              std::string::npos)
        << message_boxes[0];

    // A board that plays its ending then finds nothing to count it: the tutorial cannot end,
    // and that is told too.
    add_object(FULL_BOARD);
    start_ending(component<TutorialSigns>("Board"));
    // The 27 s lets the 26 s ending finish, so the board looks for something to count it and
    // reports that nothing is there.
    run_seconds(27.0f);
    ASSERT_EQ(message_boxes.size(), 2u);
    EXPECT_NE(message_boxes[1].find("no object with a TutorialStartEnd"), std::string::npos) << message_boxes[1];
}

} // namespace
} // namespace test
