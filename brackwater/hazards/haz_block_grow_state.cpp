/*
 * Starts and drives the wall's growth. enter resets the wall's scale and places it at the start
 * location, facing the target. When the wall has a length, enter also turns on the stampede, the
 * collider and a silent looping herd sound. update stretches the wall by the elapsed fraction of
 * mTimeOfGrowth, then hands over to the wait state.
 */
#include "hazards/haz_block_grow_state.h"

#include "framework/elapsed_fraction.h"
#include "hazards/haz_block_wait_state.h"
#include "hazards/hazard_blockade_sm.h"

#include <corvane/audio/playing_sound.h>
#include <corvane/audio/sound_emitter.h>
#include <corvane/core/game_object.h>

RTTI_DEFINE_TYPE(HazBlockGrowState, SM::State);
// No properties.
PROPERTY_REGISTER(HazBlockGrowState) {}

namespace {
// The wall's width and height, and its length before it grows.
const glm::vec3 WALL_START_SCALE(1.5f, 1.5f, 0.5f);
} // namespace

void HazBlockGrowState::enter()
{
    HazardBlockadeSM* blockade = HazardBlockadeSM::of(*this);
    if (!blockade)
        return;
    // The reset comes first because place_blockade may then zero the length of a lengthless wall.
    owner().transform().scale = WALL_START_SCALE;
    blockade->place_blockade();
    // Set even without a wall, so the following wait counts the wall's standing time rather than
    // the drop time.
    blockade->blockade_up = true;
    // A wall without length stands nowhere: no collider, no stampede, no herd to hear.
    if (!blockade->has_wall)
        return;
    blockade->stampede = true;
    blockade->set_wall_solid(true);
    if (!blockade->sound_emitter)
        return;
    audio::SoundData herd = blockade->mStampedeSound;
    // The herd starts silent; move_wall raises its volume along with the growth fraction.
    herd.volume = 0.0f;
    herd.looping = true;
    blockade->stampede_sound = blockade->sound_emitter->play(herd);
    // The callback clears the pointer when the sound stops, so move_wall never sets the volume of
    // a stopped sound.
    if (blockade->stampede_sound)
        blockade->stampede_sound->stop_callback([blockade] { blockade->stampede_sound = nullptr; });
}

void HazBlockGrowState::update()
{
    HazardBlockadeSM* blockade = HazardBlockadeSM::of(*this);
    if (!blockade)
        return;
    blockade->move_wall(elapsed_fraction(time(), blockade->mTimeOfGrowth));
    if (time() > blockade->mTimeOfGrowth)
        blockade->change_state(HazBlockWaitState::TYPE);
}

void HazBlockGrowState::exit()
{
    HazardBlockadeSM* blockade = HazardBlockadeSM::of(*this);
    if (!blockade)
        return;
    blockade->blockade_up = true;
    // The frozen acorn is hidden and loses its collider and body once the wall has grown.
    blockade->set_acorn_active(false);
}
