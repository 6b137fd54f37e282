#pragma once

#include <corvane/event/event_handler.h>

#include <string>
#include <vector>

struct TutorialAllDoneEvent;
struct TutorialBegin;
struct TutorialHouseBombed;
struct TutorialHouseFinished;
struct TutorialHouseLevelUp;
struct TutorialHousePlacedMaterial;
namespace gameEvents {
struct RoundStartEvent;
}

namespace test {

// The tutorial's events as one line each, in the order they were raised: "begin",
// "round start", "RedHouse placed wood", "RedHouse level up", "RedHouse bombed",
// "RedHouse finished", "all done".
class TutorialJournal {
public:
    TutorialJournal();
    TutorialJournal(const TutorialJournal&) = delete;
    TutorialJournal& operator=(const TutorialJournal&) = delete;

    // How many lines are exactly this one.
    std::size_t count(const std::string& line) const;

    std::vector<std::string> lines;

private:
    void on_begin(const TutorialBegin& event);
    void on_round_start(const gameEvents::RoundStartEvent& event);
    void on_placed(const TutorialHousePlacedMaterial& event);
    void on_level_up(const TutorialHouseLevelUp& event);
    void on_bombed(const TutorialHouseBombed& event);
    void on_finished(const TutorialHouseFinished& event);
    void on_all_done(const TutorialAllDoneEvent& event);

    event::EventHandler mHandler;
};

} // namespace test
