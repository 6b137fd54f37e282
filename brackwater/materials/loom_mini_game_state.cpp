/*
 * Runs the loom's mini-game. On entry it locks in the player who brought the material, shows the
 * mini-game, makes them invulnerable and starts a looping sound. Each update drains progress, sets
 * the pitch from progress and, when the stick lies in the current sector, moves to the next sector
 * and adds AddValue. It leaves for LoomWaitState on an attack or after output at the target. Exit
 * frees the player and resets progress, sector and sound.
 */
#include "materials/loom_mini_game_state.h"

#include "materials/loom_wait_state.h"
#include "materials/stick_sector.h"
#include "materials/transformer_sm.h"
#include "player/player_input.h"
#include "player/player_properties.h"

#include <corvane/audio/sound_emitter.h>

RTTI_DEFINE_TYPE(LoomMiniGameState, SM::State);
PROPERTY_REGISTER(LoomMiniGameState)
{
    using S = LoomMiniGameState;
    property::add_property(S::PROPERTIES, "mAddValue", &S::mAddValue);
    property::add_property(S::PROPERTIES, "mProgressSound", &S::mProgressSound);
    property::add_property(S::PROPERTIES, "mMinPitch", &S::mMinPitch);
    property::add_property(S::PROPERTIES, "mMaxPitch", &S::mMaxPitch);
}

void LoomMiniGameState::initialize()
{
    // The sectors run between consecutive entries of this list, wrapping from the last back to the
    // first.
    directions.assign(STICK_TURN_DIRECTIONS.begin(), STICK_TURN_DIRECTIONS.end());
    mProgressSound.looping = true;
}

void LoomMiniGameState::enter()
{
    TransformerSM* loom = TransformerSM::of(*this);
    if (!loom || !loom->held_material)
        return;
    loom->player = TransformerSM::player_who_brought(*loom->held_material);
    loom->show_minigame(true);
    if (loom->player)
        loom->player->invulnerable = true;
    if (loom->sound_emitter) {
        audio::PlayingSound* sound = loom->sound_emitter->play(mProgressSound);
        progress_sound = sound;
        if (sound)
            sound->stop_callback([this, sound] {
                if (progress_sound == sound)
                    progress_sound = nullptr;
            });
    }
}

void LoomMiniGameState::update()
{
    TransformerSM* loom = TransformerSM::of(*this);
    if (!loom)
        return;
    // Checked before any progress, so an aborted frame adds nothing.
    if (loom->abort_on_attack()) {
        loom->change_state(LoomWaitState::TYPE);
        return;
    }

    progress -= decay;
    // Progress never drops below 0, also when it starts at 0.
    if (!(progress > 0.0f))
        progress = 0.0f;
    if (progress_sound)
        progress_sound->pitch(mMinPitch + (mMaxPitch - mMinPitch) * (progress / target));

    // At most one quarter counts per frame.
    if (stick_in_sector()) {
        // With four directions, sector 3 wraps to 0.
        sector = sector + 1 >= static_cast<std::int32_t>(directions.size()) ? 0 : sector + 1;
        progress += mAddValue;
    }
    loom->show_progress(progress / target);

    // The negated test finishes once progress reaches or passes the target.
    if (!(target > progress)) {
        loom->output();
        loom->change_state(LoomWaitState::TYPE);
    }
}

bool LoomMiniGameState::stick_in_sector() const
{
    const TransformerSM* loom = TransformerSM::of(*this);
    if (!loom || !loom->player || !loom->player->input || directions.empty())
        return false;
    // The modulo keeps an out-of-range sector inside the list.
    const std::size_t from = static_cast<std::size_t>(sector) % directions.size();
    // From the last direction the sector closes back on the first.
    const std::size_t to = from + 1 < directions.size() ? from + 1 : 0;
    return ::stick_in_sector(loom->player->input->direction, directions[from], directions[to]);
}

void LoomMiniGameState::exit()
{
    TransformerSM* loom = TransformerSM::of(*this);
    if (loom && loom->player) {
        loom->player->can_move = true;
        loom->player->can_act = true;
    }
    if (loom)
        loom->show_indicator(false);
    // Reset so the next material starts from zero at the first sector.
    progress = 0.0f;
    sector = 0;
    if (loom && loom->player) {
        loom->player->invulnerable = false;
        loom->player = nullptr;
    }
    if (progress_sound) {
        progress_sound->stop();
        progress_sound = nullptr;
    }
}
