/*
 * Turns each tutorial event into one text line appended to lines, so tests can compare the whole
 * sequence with a vector of strings. The constructor binds seven handlers to this object, which is
 * why the journal cannot be copied. Events about a house name it by its owner object's name.
 */
#include "tutorial_journal.h"

#include "flow/round_start_event.h"
#include "flow/tutorial_all_done_event.h"
#include "flow/tutorial_begin.h"
#include "flow/tutorial_building.h"
#include "flow/tutorial_house_events.h"

#include <corvane/core/game_object.h>

#include <algorithm>

namespace test {
namespace {

// An event may carry no house; it then reads "(no house)" instead of dereferencing null.
std::string name_of(const TutorialBuilding* house)
{
    return house ? house->owner().name() : std::string("(no house)");
}

} // namespace

TutorialJournal::TutorialJournal()
{
    mHandler.register_handler(&TutorialJournal::on_begin, this);
    mHandler.register_handler(&TutorialJournal::on_round_start, this);
    mHandler.register_handler(&TutorialJournal::on_placed, this);
    mHandler.register_handler(&TutorialJournal::on_level_up, this);
    mHandler.register_handler(&TutorialJournal::on_bombed, this);
    mHandler.register_handler(&TutorialJournal::on_finished, this);
    mHandler.register_handler(&TutorialJournal::on_all_done, this);
}

std::size_t TutorialJournal::count(const std::string& line) const
{
    // std::count returns a signed difference; the cast gives the size type the header declares.
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

void TutorialJournal::on_begin(const TutorialBegin&)
{
    lines.push_back("begin");
}

void TutorialJournal::on_round_start(const gameEvents::RoundStartEvent&)
{
    lines.push_back("round start");
}

void TutorialJournal::on_placed(const TutorialHousePlacedMaterial& event)
{
    // The material's name comes from MaterialType::names(), giving lines such as "House placed
    // refined_clay".
    lines.push_back(name_of(event.house) + " placed " + MaterialType::names()[event.type]);
}

void TutorialJournal::on_level_up(const TutorialHouseLevelUp& event)
{
    lines.push_back(name_of(event.house) + " level up");
}

void TutorialJournal::on_bombed(const TutorialHouseBombed& event)
{
    lines.push_back(name_of(event.house) + " bombed");
}

void TutorialJournal::on_finished(const TutorialHouseFinished& event)
{
    lines.push_back(name_of(event.house) + " finished");
}

void TutorialJournal::on_all_done(const TutorialAllDoneEvent&)
{
    lines.push_back("all done");
}

} // namespace test
