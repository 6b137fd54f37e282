#pragma once

#include <corvane/core/object_ptr.h>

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
    // A bomb rain or a wind: its timer starts again at each bomb or each new wind.
    template <class H>
    struct Timed {
        core::ObjectPtr object;
        H* hazard = nullptr;
        float last_timer = 0.0f;
    };

    std::vector<ShipSpawner> ship_spawners;
    std::vector<Squirrel> squirrels;
    std::vector<Timed<SpawnRandomBombs>> bomb_rains;
    std::vector<Timed<HazardWind>> winds;
};
