/*
 * Writes a running commentary line for each change in the level. initialize registers a handler
 * for each game event it reports and takes a snapshot of the buildings (level and delivered
 * count), the team player counts, the tutorial sign boards and the hazards. After that, update and
 * paused_update both call watch, which compares the live values with the snapshot, writes one line
 * per difference and stores the new values. Every line goes through the static write, which sends
 * it to the process-wide sink when one is set, else to standard output when the config asks for
 * logging.
 */
#include "flow/demo_log.h"

#include "flow/gameloop.h"
#include "flow/round_start_event.h"
#include "flow/tutorial_all_done_event.h"
#include "flow/tutorial_begin.h"
#include "flow/tutorial_building.h"
#include "flow/tutorial_house_events.h"
#include "flow/tutorial_signs.h"
#include "materials/building.h"
#include "materials/building_material.h"
#include "materials/item_crafted.h"
#include "materials/material_generated.h"
#include "materials/material_transformed.h"
#include "materials/victory.h"
#include "player/team_selection.h"

#include <corvane/application/config.h>
#include <corvane/application/time.h>
#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>
#include <corvane/space/space.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

RTTI_DEFINE_TYPE(DemoLog, core::Component);
PROPERTY_REGISTER(DemoLog) {}

namespace {

// A function-local static, so every DemoLog shares one sink, built on first use; set_sink replaces
// it for all of them.
DemoLog::Sink& sink()
{
    static DemoLog::Sink current;
    return current;
}

// Counts the recipe elements flagged delivered: a recipe of three with two delivered gives 2.
// round_winner's tie-break counts the same way.
int delivered_count(const Building& building)
{
    const auto& elements = building.recipe.mElements;
    return static_cast<int>(
        std::count_if(elements.begin(), elements.end(), [](const Recipe::RecipeElement& e) { return e.delivered; }));
}

// "red tutorial house", after the team the house's data names.
std::string house_of(const TutorialBuilding* house)
{
    return std::string(house ? Team::names()[house->mMyPlayer] : "a") + " tutorial house";
}

} // namespace

void DemoLog::set_sink(Sink sink_)
{
    // Moving an empty function in makes the test in write false again, so lines go back to
    // standard output.
    sink() = std::move(sink_);
}

void DemoLog::write(const std::string& line)
{
    // The sink comes before the config flag: a set sink receives lines even when logging is off.
    if (sink()) {
        sink()(line);
        return;
    }
    if (!application::config().log)
        return;
    // Game time in a field of eight with two decimals: Time::total 12.345 prints "[   12.35 s]
    // ...". The flush pushes each line out at once even when stdout is buffered.
    std::printf("[%8.2f s] %s\n", Time::total, line.c_str());
    std::fflush(stdout);
}

void DemoLog::initialize()
{
    event::EventHandler& handler = owner().event_handler();
    handler.register_handler(&DemoLog::on_round_start, this);
    handler.register_handler(&DemoLog::on_material_generated, this);
    handler.register_handler(&DemoLog::on_material_transformed, this);
    handler.register_handler(&DemoLog::on_item_crafted, this);
    handler.register_handler(&DemoLog::on_victory, this);
    handler.register_handler(&DemoLog::on_tutorial_begin, this);
    handler.register_handler(&DemoLog::on_tutorial_house_placed_material, this);
    handler.register_handler(&DemoLog::on_tutorial_house_level_up, this);
    handler.register_handler(&DemoLog::on_tutorial_house_finished, this);
    handler.register_handler(&DemoLog::on_tutorial_all_done, this);

    // A level with no current level is logged as "(none)".
    const auto level = space().current_level();
    write("level loaded: " + (level ? level->get_key() : std::string("(none)")));
    // Recording the present level and delivered count means watch reports only later changes; the
    // held ObjectPtr lets watch skip a building once its object is gone.
    for (const core::ObjectPtr& object : space().find_all(Gameloop::BUILDING_TAG))
        if (auto* building = object->get<Building>())
            buildings.push_back({object, building, building->level, delivered_count(*building)});
    // Copying the current counts keeps players already present at load from being reported as
    // joining.
    players = team_player_counts;
    for (const auto& object : space().objects())
        if (auto* board = object->get<TutorialSigns>())
            boards.push_back({object->self(), board, board->index});
    // The hazard watches scan the space only here; watch never looks for objects added later.
    ground_hazards.find(space());
    sky_hazards.find(space());
}

void DemoLog::update()
{
    // Watching in both update and paused_update logs changes whether the space runs or is paused.
    watch();
}

void DemoLog::paused_update()
{
    watch();
}

void DemoLog::watch()
{
    // write is static, so it fits the watches' plain function-pointer Writer.
    ground_hazards.watch(&DemoLog::write);
    sky_hazards.watch(&DemoLog::write);
    // players has two slots, red at 0 and blue at 1 as the line assumes. Going from {1,0} to {1,1}
    // writes "player joined" with team 1's name and "(red 1/2, blue 1/2)".
    for (std::size_t team = 0; team < players.size(); ++team)
        if (team_player_counts[team] != players[team]) {
            const bool joined = team_player_counts[team] > players[team];
            players[team] = team_player_counts[team];
            write(std::string(joined ? "player joined " : "player left ") + Team::names()[team] + " (red " +
                  std::to_string(team_player_counts[0]) + "/2, blue " + std::to_string(team_player_counts[1]) + "/2)");
        }

    for (WatchedBuilding& watched : buildings) {
        if (!watched.object)
            continue;
        const Building& building = *watched.building;
        const std::string_view team = Team::names()[building.mMyPlayer];
        const int delivered = delivered_count(building);
        // The else means a frame that changes the level and also adds a delivery reports only the
        // level. delivered is still stored below, so that delivery is not reported next frame, and
        // a drop in the count is recorded without a line.
        if (building.level != watched.level) {
            write(std::string(team) + " building level " + std::to_string(watched.level) + " -> " +
                  std::to_string(building.level));
            watched.level = building.level;
        } else if (delivered > watched.delivered) {
            // With two of three elements delivered this reads "(2/3)".
            write("material delivered to the " + std::string(team) + " building (" + std::to_string(delivered) + "/" +
                  std::to_string(building.recipe.mElements.size()) + ")");
        }
        watched.delivered = delivered;
    }
    watch_boards();
}

void DemoLog::watch_boards()
{
    for (WatchedBoard& watched : boards) {
        // A board is skipped once its object is gone or while its step is unchanged.
        if (!watched.object || watched.board->index == watched.step)
            continue;
        write(watched.object->name() + " tutorial step " + std::to_string(watched.step) + " -> " +
              std::to_string(watched.board->index));
        watched.step = watched.board->index;
    }
}

void DemoLog::on_round_start(const gameEvents::RoundStartEvent&)
{
    write("round started");
}

void DemoLog::on_material_generated(const MaterialGenerated& event)
{
    write(std::string("material gathered: ") + MaterialType::names()[event.type]);
}

void DemoLog::on_material_transformed(const MaterialTransformed& event)
{
    // The event names the machine's input type; the product tells what it became.
    std::string line = std::string("material refined: ") + MaterialType::names()[event.type];
    // The product is appended only when the event carries a material object that has a
    // BuildingMaterial.
    if (event.material)
        if (const auto* product = event.material->get<BuildingMaterial>())
            line += std::string(" -> ") + MaterialType::names()[product->mMaterialType];
    write(line);
}

void DemoLog::on_item_crafted(const ItemCrafted& event)
{
    // Without an item object the line is just "item crafted".
    write("item crafted" + (event.item ? ": " + event.item->name() : std::string()));
}

void DemoLog::on_victory(const Victory& event)
{
    // Gameloop raises Victory on every frame past the round's end; only the first is logged.
    if (winner_told)
        return;
    winner_told = true;
    // standing lists each remaining building, e.g. " (red building level 3, blue building level
    // 2)", closed below only when non-empty.
    std::string line = event.team == Team::draw ? std::string("winner: none, a draw")
                                                : std::string("winner: ") + Team::names()[event.team];
    std::string standing;
    for (const WatchedBuilding& watched : buildings)
        if (watched.object)
            standing += std::string(standing.empty() ? " (" : ", ") + Team::names()[watched.building->mMyPlayer] +
                        " building level " + std::to_string(watched.building->level);
    write(line + (standing.empty() ? "" : standing + ")"));
}

void DemoLog::on_tutorial_begin(const TutorialBegin&)
{
    write("tutorial started");
}

void DemoLog::on_tutorial_house_placed_material(const TutorialHousePlacedMaterial& event)
{
    write("material delivered to the " + house_of(event.house) + ": " + MaterialType::names()[event.type]);
}

void DemoLog::on_tutorial_house_level_up(const TutorialHouseLevelUp& event)
{
    // The previous level is written as one below the current; a null house writes nothing.
    if (event.house)
        write(house_of(event.house) + " level " + std::to_string(event.house->level - 1) + " -> " +
              std::to_string(event.house->level));
}

void DemoLog::on_tutorial_house_finished(const TutorialHouseFinished& event)
{
    write(house_of(event.house) + " finished");
}

void DemoLog::on_tutorial_all_done(const TutorialAllDoneEvent&)
{
    write("tutorial finished");
}
