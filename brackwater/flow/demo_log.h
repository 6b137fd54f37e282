#pragma once

#include "flow/ground_hazard_watch.h"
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
namespace gameEvents {
struct RoundStartEvent;
}

// The demo's running commentary, kept apart from the game: placed in a level, it writes one
// line per thing that happens there (the level loaded, players joining, the round starting,
// materials gathered, refined and delivered, buildings changing level, the winner). The game itself
// keeps no log.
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

    static void write(const std::string& line);
    void watch();

    std::vector<WatchedBuilding> buildings;
    std::array<std::uint64_t, 2> players{};
    bool winner_told = false;
    GroundHazardWatch ground_hazards;
};
