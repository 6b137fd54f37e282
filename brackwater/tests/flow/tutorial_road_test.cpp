// The bundled tutorial script, data/tutorial.input, played from the program's start: team
// selection picks the tutorial, both teams play it through, and it fades to the next level.
#include "flow_scene.h"
#include "tutorial_journal.h"

#include "flow/demo_log.h"
#include "flow/tutorial_arrow.h"
#include "flow/tutorial_building.h"
#include "flow/tutorial_signs.h"

#include <corvane/graphics/sprite.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace test {
namespace {

const char* const TEAMS[] = {"Red", "Blue"};

// What the tutorial went through, frame by frame.
struct TutorialRoad {
    std::vector<std::string> levels;                      // each level the main space showed
    std::vector<std::string> log;                         // the demo log's lines
    std::map<std::string, std::vector<std::uint32_t>> steps; // each board's and arrow's steps, in turn
    std::map<std::string, std::vector<int>> texts_shown;  // each board's ending texts, in the order they showed
    bool sign_shown_at_start = false;
    bool sign_gone_with_the_countdown = false;
    std::vector<int> levels_at_begin;    // the houses' levels right after the beginning
    std::size_t icons_at_begin = 0;
    std::vector<int> levels_at_end;      // the houses' levels when the tutorial ended
    std::uint64_t all_done_at = 0;       // the frame of the end event
    std::uint64_t next_level_at = 0;     // the frame the next level showed
};

class TutorialRoadTest : public FlowScene {
protected:
    TutorialRoad play()
    {
        TutorialRoad road;
        DemoLog::set_sink([&road](const std::string& line) { road.log.push_back(line); });
        start_like_the_program("tutorial.input");
        road.levels.push_back(level_key());
        for (std::uint64_t frame = 1; !game->quit_requested() && frame < 30000; ++frame) {
            const bool began = journal.count("begin") > 0;
            run_frame();
            if (level_key() != road.levels.back()) {
                road.levels.push_back(level_key());
                if (road.levels.size() > 1 && road.levels[road.levels.size() - 2] == "Tutorial")
                    road.next_level_at = frame;
                if (level_key() == "Tutorial")
                    road.sign_shown_at_start = component<Sprite>("PreTutorialSign").is_visible();
            }
            if (level_key() != "Tutorial")
                continue;
            if (!road.sign_gone_with_the_countdown && main().find_object("Countdown"))
                road.sign_gone_with_the_countdown = !main().find_object("PreTutorialSign");
            if (!began && journal.count("begin") > 0)
                for (const char* team : TEAMS) {
                    const auto& house = component<TutorialBuilding>(std::string(team) + "House");
                    road.levels_at_begin.push_back(house.level);
                    road.icons_at_begin += house.icons.size();
                }
            if (!road.all_done_at && journal.count("all done") > 0) {
                road.all_done_at = frame;
                for (const char* team : TEAMS)
                    road.levels_at_end.push_back(component<TutorialBuilding>(std::string(team) + "House").level);
            }
            watch_steps(road);
        }
        return road;
    }

    void watch_steps(TutorialRoad& road) const
    {
        for (const char* team : TEAMS) {
            const std::string board_name = std::string(team) + "SignBoard";
            const std::string arrow_name = std::string(team) + "Arrow";
            note_step(road.steps[board_name], component<TutorialSigns>(board_name).index);
            note_step(road.steps[arrow_name], component<TutorialArrow>(arrow_name).index);
            std::vector<int>& shown = road.texts_shown[board_name];
            for (int number = 1; number <= 4; ++number) {
                const auto* text = object(board_name).find_child_by_name("Text" + std::to_string(number));
                if (text->get<Sprite>()->is_visible() &&
                    std::find(shown.begin(), shown.end(), number) == shown.end())
                    shown.push_back(number);
            }
        }
    }
    static void note_step(std::vector<std::uint32_t>& steps, std::uint32_t step)
    {
        if (steps.empty() || steps.back() != step)
            steps.push_back(step);
    }
    std::vector<std::string> house_lines(const std::string& house) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : journal.lines)
            if (line.rfind(house, 0) == 0)
                lines.push_back(line.substr(house.size() + 1));
        return lines;
    }
    std::size_t logged(const std::string& line, const TutorialRoad& road) const
    {
        return static_cast<std::size_t>(std::count(road.log.begin(), road.log.end(), line));
    }

    TutorialJournal journal;
};

TEST_F(TutorialRoadTest, BothTeamsPlayTheTutorialThroughToTheNextLevel)
{
    const TutorialRoad road = play();
    EXPECT_TRUE(game->quit_requested()) << "the script ends the game";
    EXPECT_EQ(road.levels,
              (std::vector<std::string>{"Intro", "TeamSelection", "Loading", "Tutorial", "TeamSelection"}));

    // The sign shows from the start and goes at the end of the flight.
    EXPECT_TRUE(road.sign_shown_at_start);
    EXPECT_TRUE(road.sign_gone_with_the_countdown);

    // The tutorial begins once, right before the round; the houses are emptied.
    ASSERT_EQ(journal.count("begin"), 1u);
    ASSERT_GE(journal.lines.size(), 2u);
    EXPECT_EQ(journal.lines[0], "begin");
    EXPECT_EQ(journal.lines[1], "round start");
    EXPECT_EQ(road.levels_at_begin, (std::vector<int>{0, 0}));
    EXPECT_EQ(road.icons_at_begin, 0u);

    // Each team gathers, refines, crafts a bomb, bombs its house and raises it to the finish.
    for (const char* team : TEAMS) {
        SCOPED_TRACE(team);
        EXPECT_EQ(house_lines(std::string(team) + "House"),
                  (std::vector<std::string>{"level up", "bombed", "placed refined_clay", "placed wood", "level up",
                                            "placed refined_stone", "placed refined_wood", "finished"}));
    }
    EXPECT_EQ(road.levels_at_end, (std::vector<int>{3, 3}));
    EXPECT_EQ(logged("item crafted: Bomb", road), 2u);
    EXPECT_EQ(logged("material refined: clay -> refined_clay", road), 2u);
    EXPECT_EQ(logged("material refined: stone -> refined_stone", road), 2u);
    EXPECT_EQ(logged("material refined: wood -> refined_wood", road), 2u);
    EXPECT_EQ(logged("material gathered: wood", road), 6u);
    EXPECT_EQ(logged("red tutorial house level 1 -> 2", road), 1u);
    EXPECT_EQ(logged("blue tutorial house finished", road), 1u);

    // The boards and arrows follow the steps; the boards play their four texts.
    for (const char* team : TEAMS) {
        SCOPED_TRACE(team);
        EXPECT_EQ(road.steps.at(std::string(team) + "SignBoard"),
                  (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12}));
        EXPECT_EQ(road.steps.at(std::string(team) + "Arrow"),
                  (std::vector<std::uint32_t>{0, 1, 2, 3, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
        EXPECT_EQ(road.texts_shown.at(std::string(team) + "SignBoard"), (std::vector<int>{1, 2, 3, 4}));
    }

    // One end, then half a second of fade to the next level.
    EXPECT_EQ(journal.count("all done"), 1u);
    EXPECT_EQ(journal.lines.back(), "all done");
    EXPECT_NEAR(static_cast<double>(road.next_level_at - road.all_done_at), 30.0, 1.0);
    EXPECT_EQ(logged("tutorial finished", road), 1u);
}

} // namespace
} // namespace test
