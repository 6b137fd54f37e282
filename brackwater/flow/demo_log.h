#pragma once

#include "framework/registration.h"

#include <corvane/core/object_ptr.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Building;
class HazardWind;
class PirateShipAcornSpawner;
class SpawnRandomBombs;
class SquirrelBombSpawner;
struct ItemCrafted;
struct MaterialGenerated;
struct MaterialTransformed;
struct Victory;
namespace gameEvents {
struct RoundStartEvent;
}

// The demo's running commentary, kept apart from the game: placed in a level, it writes one
// line per thing that happens there (the level loaded, players joining, the round starting,
// materials gathered, refined and delivered, buildings changing level, the winner, and the hazards
// of the sea and the sky: a pirate ship arriving, a squirrel dropping a bomb, bombs raining, a
// gust of wind). The game itself keeps no log.
class DemoLog : public core::Component {
    RTTI_DECLARE_TYPE(DemoLog)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    using Sink = std::function<void(const std::string& line)>;
    // Where the lines go: standard output, each with the game time, unless a sink is set.
    // An empty sink restores standard output.
    static void set_sink(Sink sink);

    void initialize() override;
    void update() override;
    void paused_update() override;

    void on_round_start(const gameEvents::RoundStartEvent& event);
    void on_material_generated(const MaterialGenerated& event);
    void on_material_transformed(const MaterialTransformed& event);
    void on_item_crafted(const ItemCrafted& event);
    void on_victory(const Victory& event);

private:
    struct WatchedBuilding {
        core::ObjectPtr object; // the building's object, which may go
        Building* building = nullptr;
        int level = 0;
        int delivered = 0;
    };

    // A hazard of the level and what it was doing at the last look.
    template <class H>
    struct WatchedHazard {
        core::ObjectPtr object;
        H* hazard = nullptr;
        core::ObjectPtr last_ship; // a pirate ship spawner's last ship
        bool was_moving = false;   // a squirrel's drop
        float last_timer = 0.0f;   // a bomb rain's or a wind's timer
    };

    static void write(const std::string& line);
    void watch();
    void find_hazards();
    void watch_hazards();

    std::vector<WatchedBuilding> buildings;
    std::vector<WatchedHazard<PirateShipAcornSpawner>> ship_spawners;
    std::vector<WatchedHazard<SquirrelBombSpawner>> squirrels;
    std::vector<WatchedHazard<SpawnRandomBombs>> bomb_rains;
    std::vector<WatchedHazard<HazardWind>> winds;
    std::array<std::uint64_t, 2> players{};
    bool winner_told = false;
};
