#pragma once

#include "flow/ground_hazard_watch.h"
#include "flow/sky_hazard_watch.h"
#include "framework/registration.h"

#include <corvane/core/object_ptr.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Building;
struct ItemCrafted;
struct MaterialGenerated;
struct MaterialTransformed;
struct Victory;
class TutorialSigns;
struct TutorialAllDoneEvent;
struct TutorialBegin;
struct TutorialHouseFinished;
struct TutorialHouseLevelUp;
struct TutorialHousePlacedMaterial;
namespace gameEvents {
struct RoundStartEvent;
}

// The demo's running commentary, kept apart from the game: placed in a level, it writes one
// line per thing that happens there (the level loaded, players joining, the round starting,
// materials gathered, refined and delivered, buildings changing level, the winner, the tutorial's
// steps and the hazards). The game itself keeps no log: the lines are printed only when the
// engine's settings ask for it (MARROWICK_LOG=1).
class DemoLog : public core::Component {
    RTTI_DECLARE_TYPE(DemoLog)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    using Sink = std::function<void(const std::string& line)>;
    // Where the lines go: standard output, each with the game time, when the settings ask for the
    // log, unless a sink is set (which takes every line). An empty sink restores standard output.
    static void set_sink(Sink sink);

    void initialize() override;
    void update() override;
    void paused_update() override;

    void on_round_start(const gameEvents::RoundStartEvent& event);
    void on_material_generated(const MaterialGenerated& event);
    void on_material_transformed(const MaterialTransformed& event);
    void on_item_crafted(const ItemCrafted& event);
    void on_victory(const Victory& event);
    void on_tutorial_begin(const TutorialBegin& event);
    void on_tutorial_house_placed_material(const TutorialHousePlacedMaterial& event);
    void on_tutorial_house_level_up(const TutorialHouseLevelUp& event);
    void on_tutorial_house_finished(const TutorialHouseFinished& event);
    void on_tutorial_all_done(const TutorialAllDoneEvent& event);

private:
    struct WatchedBuilding {
        core::ObjectPtr object; // the building's object, which may go
        Building* building = nullptr;
        int level = 0;
        int delivered = 0;
    };

    struct WatchedBoard {
        core::ObjectPtr object; // the tutorial sign board's object, which may go
        TutorialSigns* board = nullptr;
        std::uint32_t step = 0;
    };

    static void write(const std::string& line);
    void watch();
    void watch_boards();

    std::vector<WatchedBuilding> buildings;
    std::vector<WatchedBoard> boards;
    std::array<std::uint64_t, 2> players{};
    bool winner_told = false;
    GroundHazardWatch ground_hazards;
    SkyHazardWatch sky_hazards;
};
