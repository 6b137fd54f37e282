#pragma once

#include "framework/registration.h"

#include <corvane/core/object_ptr.h>
#include <corvane/sm/state_machine_comp.h>

#include <vector>

class Building;

// The mole: it sticks out of dig areas spread over the level, dives when a player hits it,
// comes up again at the building the level assigns to that player, and now and then shakes
// the ground around it. Its states (DiggingState, EarthQuakeState) come from level data.
class MoleSM : public SM::StateMachineComp {
    RTTI_DECLARE_TYPE(MoleSM)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr int BUILDING_TAG = 7;

    // A team building; its place in the list is its building index.
    struct BuildingEntry {
        core::ObjectPtr object; // may go
        Building* building = nullptr;
    };

    void initialize() override;
    void update() override;
    void shutdown() override;

    // The mole a state runs in, or null.
    static MoleSM* of(const SM::State& state);

    std::vector<BuildingEntry> buildings;
    float quake_timer = 0.0f; // since the last earthquake began (since initialize at first)
};
