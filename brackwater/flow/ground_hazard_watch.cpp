/*
 * Reports hazard changes to the demo log. find scans the space once and stores, for each blockade,
 * earthquake hazard, mole and trebuchet, a handle to its object, its component and the value it
 * shows at that moment. An object with several of these components gets an entry in each list.
 * watch compares each live value with the stored one, writes a line through the given writer on a
 * change and stores the new value, skipping entries whose object is gone.
 */
#include "flow/ground_hazard_watch.h"

#include "hazards/digging_state.h"
#include "hazards/earth_quake_state.h"
#include "hazards/hazard_blockade_sm.h"
#include "hazards/hazard_earthquake.h"
#include "hazards/mole_sm.h"
#include "hazards/trebuchet_shooting.h"
#include "hazards/trebuchet_sm.h"
#include "materials/building.h"

#include <corvane/core/game_object.h>
#include <corvane/space/space.h>

#include <string>

void GroundHazardWatch::find(space::Space& space)
{
    for (const auto& object : space.objects()) {
        if (auto* blockade = object->get<HazardBlockadeSM>())
            blockades.push_back({object->self(), blockade, blockade->blockade_up});
        if (auto* hazard = object->get<HazardEarthquake>())
            earthquakes.push_back({object->self(), hazard, hazard->quakes_done});
        if (auto* mole = object->get<MoleSM>()) {
            auto* digging = mole->get_state<DiggingState>();
            // A mole without a DiggingState stays "surfacing" and is checked only for its state
            // changes.
            moles.push_back({object->self(), mole, digging, digging ? digging->surfacing : true,
                             mole->get_current_state()});
        }
        if (auto* trebuchet = object->get<TrebuchetSM>())
            trebuchets.push_back({object->self(), trebuchet, trebuchet->get_current_state()});
    }
}

void GroundHazardWatch::watch(Writer write)
{
    for (Blockade& blockade : blockades) {
        if (!blockade.object)
            continue;
        const HazardBlockadeSM& machine = *blockade.machine;
        // A cycle whose wall had no length stands nothing up.
        const bool up = machine.blockade_up && machine.has_wall;
        if (up != blockade.up)
            write(up ? "blockade up" : "blockade down");
        blockade.up = up;
    }
    for (Earthquakes& quakes : earthquakes) {
        if (!quakes.object)
            continue;
        const HazardEarthquake& hazard = *quakes.hazard;
        // Any change in the count is written, e.g. 1 to 2 of 3 as "earthquake 2/3".
        if (hazard.quakes_done != quakes.done)
            write("earthquake " + std::to_string(hazard.quakes_done) + "/" + std::to_string(hazard.quake_count));
        quakes.done = hazard.quakes_done;
    }
    for (Mole& mole : moles) {
        if (!mole.object)
            continue;
        if (mole.digging) {
            const bool surfacing = mole.digging->surfacing;
            // A hit is the step from surfacing to not surfacing; a nonzero hitter is named, e.g.
            // "mole hit by Player2".
            if (mole.surfacing && !surfacing)
                write(mole.digging->hitter ? "mole hit by Player" + std::to_string(mole.digging->hitter)
                                           : std::string("mole hit"));
            mole.surfacing = surfacing;
        }
        const SM::State* state = mole.machine->get_current_state();
        // Logged once on entering a state whose type is EarthQuakeState; staying in it writes
        // nothing more.
        if (state != mole.state && state && &state->type() == &EarthQuakeState::TYPE)
            write("mole earthquake");
        mole.state = state;
    }
    for (Trebuchet& trebuchet : trebuchets) {
        if (!trebuchet.object)
            continue;
        const TrebuchetSM& machine = *trebuchet.machine;
        const SM::State* state = machine.get_current_state();
        // A shot is logged on entering Shooting; the target building is named only when
        // target_index is below target_count and the target has a Building.
        if (state != trebuchet.state && state && &state->type() == &Shooting::TYPE) {
            std::string line = "trebuchet shot";
            const core::GameObject* target =
                machine.target_index < machine.target_count ? machine.targets[machine.target_index].get() : nullptr;
            if (const auto* building = target ? target->get<Building>() : nullptr)
                line += std::string(" at the ") + Team::names()[building->mMyPlayer] + " building";
            write(line);
        }
        trebuchet.state = state;
    }
}
