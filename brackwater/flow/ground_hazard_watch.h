#pragma once

#include <corvane/core/object_ptr.h>

#include <cstdint>
#include <string>
#include <vector>

namespace space {
class Space;
}
namespace SM {
class State;
}
class DiggingState;
class HazardBlockadeSM;
class HazardEarthquake;
class MoleSM;
class TrebuchetSM;

// The demo log's eye on the hazards of the ground: the blockade going up and down, the
// earthquakes, the mole being hit and shaking the ground, the trebuchet's shots. It finds
// them when the level starts and compares what they show with what it saw last frame.
class GroundHazardWatch {
public:
    using Writer = void (*)(const std::string& line);

    void find(space::Space& space);
    void watch(Writer write);

private:
    struct Blockade {
        core::ObjectPtr object;
        HazardBlockadeSM* machine = nullptr;
        bool up = false;
    };
    struct Earthquakes {
        core::ObjectPtr object;
        HazardEarthquake* hazard = nullptr;
        std::uint32_t done = 0;
    };
    struct Mole {
        core::ObjectPtr object;
        MoleSM* machine = nullptr;
        DiggingState* digging = nullptr;
        bool surfacing = true;
        const SM::State* state = nullptr;
    };
    struct Trebuchet {
        core::ObjectPtr object;
        TrebuchetSM* machine = nullptr;
        const SM::State* state = nullptr;
    };

    std::vector<Blockade> blockades;
    std::vector<Earthquakes> earthquakes;
    std::vector<Mole> moles;
    std::vector<Trebuchet> trebuchets;
};
