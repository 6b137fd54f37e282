/*
 * Runs the gathering phase of a blockade cycle. enter picks a random start location and chatters,
 * update reveals the squirrels step by step and chatters once more near the end, and after
 * mTimeUntilBlock it hands over to the growth. exit releases the acorn, which sets the target that
 * the growth builds towards.
 */
#include "hazards/haz_block_gather_state.h"

#include "framework/elapsed_fraction.h"
#include "hazards/haz_block_grow_state.h"
#include "hazards/hazard_blockade_sm.h"

#include <corvane/random/random.h>

#include <algorithm>
#include <climits>

RTTI_DEFINE_TYPE(HazBlockGatherState, SM::State);
PROPERTY_REGISTER(HazBlockGatherState)
{
    property::add_property(HazBlockGatherState::PROPERTIES, "mTimeUntilBlock", &HazBlockGatherState::mTimeUntilBlock);
}

void HazBlockGatherState::enter()
{
    HazardBlockadeSM* blockade = HazardBlockadeSM::of(*this);
    if (!blockade)
        return;
    const std::size_t locations = blockade->mStartLocations.size();
    // An empty list gives index 0, which start_location maps to its default point.
    const int last = static_cast<int>(std::min<std::size_t>(locations > 0 ? locations - 1 : 0, INT_MAX));
    blockade->start_index = static_cast<unsigned>(random::Int(0, last));
    play_squirrel_sound(blockade->sound_emitter, blockade->mSquirrelSounds);
    cue_played = false;
}

void HazBlockGatherState::update()
{
    HazardBlockadeSM* blockade = HazardBlockadeSM::of(*this);
    if (!blockade)
        return;
    if (!all_shown)
        all_shown = blockade->reveal_squirrels(time(), mTimeUntilBlock);
    // With mTimeUntilBlock 5, the second chatter comes once time passes 4 s. A zero duration
    // counts as over at once, so it cues on the first update.
    if (!cue_played && elapsed_fraction(time(), mTimeUntilBlock) > CUE_FRACTION) {
        cue_played = true;
        play_squirrel_sound(blockade->sound_emitter, blockade->mSquirrelSounds);
    }
    if (time() > mTimeUntilBlock)
        blockade->change_state(HazBlockGrowState::TYPE);
}

void HazBlockGatherState::exit()
{
    if (HazardBlockadeSM* blockade = HazardBlockadeSM::of(*this))
        blockade->release_acorn();
    // Cleared so that the next cycle's gathering reveals the squirrels again.
    all_shown = false;
}
