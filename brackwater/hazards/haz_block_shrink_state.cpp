/*
 * Shrinks the wall back to its start over mTimeOfGrowth. At the end it silences everything on the
 * emitter and returns to waiting, with the wall now down.
 */
#include "hazards/haz_block_shrink_state.h"

#include "framework/elapsed_fraction.h"
#include "hazards/haz_block_wait_state.h"
#include "hazards/hazard_blockade_sm.h"

#include <corvane/audio/sound_emitter.h>

RTTI_DEFINE_TYPE(HazBlockShrinkState, SM::State);
// No properties.
PROPERTY_REGISTER(HazBlockShrinkState) {}

void HazBlockShrinkState::update()
{
    HazardBlockadeSM* blockade = HazardBlockadeSM::of(*this);
    if (!blockade)
        return;
    // The fraction runs from 1 to 0, so at half the time the wall is half its length.
    blockade->move_wall(1.0f - elapsed_fraction(time(), blockade->mTimeOfGrowth));
    if (time() > blockade->mTimeOfGrowth) {
        if (blockade->sound_emitter)
            blockade->sound_emitter->stop_all();
        blockade->change_state(HazBlockWaitState::TYPE);
    }
}

void HazBlockShrinkState::exit()
{
    HazardBlockadeSM* blockade = HazardBlockadeSM::of(*this);
    if (!blockade)
        return;
    blockade->blockade_up = false;
    blockade->set_wall_solid(false);
    blockade->hide_squirrels();
}
