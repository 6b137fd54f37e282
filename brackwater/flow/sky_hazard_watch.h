#pragma once

#include <corvane/core/object_ptr.h>

#include <cstdint>
#include <string>
#include <vector>

namespace space {
class Space;
}
class HazardWind;
class PirateShipAcornSpawner;
class SpawnRandomBombs;
class SquirrelBombSpawner;

// The demo log's eye on the hazards of the sea and the sky: a pirate ship arriving, a squirrel
// dropping a bomb, bombs raining, a gust of wind. It finds them when the level starts and
// compares what they show with what it saw last frame.
class SkyHazardWatch {
public:
    using Writer = void (*)(const std::string& line);

    void find(space::Space& space);
    void watch(Writer write);

private:
    struct ShipSpawner {
        core::ObjectPtr object;
        PirateShipAcornSpawner* hazard = nullptr;
        core::ObjectPtr last_ship;
    };
    struct Squirrel {
        core::ObjectPtr object;
        SquirrelBombSpawner* hazard = nullptr;
        bool was_moving = false;
    };
    // Told by the bombs it made: its timer also starts again when it could make none.
    struct BombRain {
        core::ObjectPtr object;
        SpawnRandomBombs* hazard = nullptr;
        std::uint64_t last_dropped = 0;
    };
    // A wind: its timer starts again at each new wind.
    struct Wind {
        core::ObjectPtr object;
        HazardWind* hazard = nullptr;
        float last_timer = 0.0f;
    };

    std::vector<ShipSpawner> ship_spawners;
    std::vector<Squirrel> squirrels;
    std::vector<BombRain> bomb_rains;
    std::vector<Wind> winds;
};
