/*
 * Waits between phases. blockade_up, set by the growth and cleared by the shrinking, decides
 * whether the wait ends in shrinking or in a new gathering.
 */
#include "hazards/haz_block_wait_state.h"

#include "hazards/haz_block_gather_state.h"
#include "hazards/haz_block_shrink_state.h"
#include "hazards/hazard_blockade_sm.h"

RTTI_DEFINE_TYPE(HazBlockWaitState, SM::State);
// No properties.
PROPERTY_REGISTER(HazBlockWaitState) {}

void HazBlockWaitState::update()
{
    HazardBlockadeSM* blockade = HazardBlockadeSM::of(*this);
    if (!blockade)
        return;
    if (blockade->blockade_up) {
        if (time() > blockade->mTimeOfBlock)
            blockade->change_state(HazBlockShrinkState::TYPE);
        return;
    }
    if (time() > blockade->mTimeOfDrop) {
        // The acorn is shown first, so it can be moved during the gathering.
        blockade->place_acorn();
        blockade->change_state(HazBlockGatherState::TYPE);
    }
}
