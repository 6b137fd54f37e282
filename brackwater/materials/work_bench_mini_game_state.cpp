/*
 * Runs the workbench's button-mashing game as a state of the bench's TransformerSM. enter locks
 * the player who brought the held material into WorkingState and shows the indicator and the game.
 * update lets progress decay and rise each frame, then hands control to WorkBenchWaitState when
 * the game is finished or when abort_on_attack reports an attack. exit gives the player back its
 * movement and puts off its acting. Progress is cleared in exit, not in enter.
 */
#include "materials/work_bench_mini_game_state.h"

#include "framework/resource_lookup.h"
#include "materials/transformer_sm.h"
#include "materials/work_bench_wait_state.h"
#include "player/free_movement_state.h"
#include "player/player_input.h"
#include "player/player_properties.h"
#include "player/working_state.h"

#include <corvane/application/time.h>
#include <corvane/core/game_object.h>
#include <corvane/graphics/sprite.h>
#include <corvane/random/random.h>

RTTI_DEFINE_TYPE(WorkBenchMiniGameState, SM::State);
PROPERTY_REGISTER(WorkBenchMiniGameState)
{
    using S = WorkBenchMiniGameState;
    property::add_property(S::PROPERTIES, "mAddValue", &S::mAddValue);
    property::add_property(S::PROPERTIES, "mSubValue", &S::mSubValue);
    property::add_property(S::PROPERTIES, "mButtonPressSounds", &S::mButtonPressSounds);
}

// Without a machine or a held material, enter sets nothing up, but update still runs and copes
// with a null bench->player.
void WorkBenchMiniGameState::enter()
{
    TransformerSM* bench = TransformerSM::of(*this);
    if (!bench || !bench->held_material)
        return;
    // If no player is found, the game still runs but no press can add progress. Progress then
    // decays to 0 and stays there, so only an abort ends the game.
    bench->player = TransformerSM::player_who_brought(*bench->held_material);
    if (bench->player && bench->player->free_movement)
        bench->player->free_movement->inner_machine().change_state(WorkingState::TYPE);
    bench->show_indicator(true);
    bench->show_minigame(true);
    // The first picture change comes PROMPT_TIME after the game starts.
    prompt_timer = 0.0f; // prompt_down goes on from the last game
}

void WorkBenchMiniGameState::update()
{
    TransformerSM* bench = TransformerSM::of(*this);
    if (!bench)
        return;
    // The abort check comes first, so an aborted frame neither adds progress nor outputs the
    // product.
    if (bench->abort_on_attack()) {
        bench->change_state(WorkBenchWaitState::TYPE);
        return;
    }
    toggle_prompt();

    progress -= mSubValue;
    // Written as a negated test so that a NaN is also reset to 0 along with negatives. With the
    // defaults, a frame with action set goes from 0 to -1, is clamped to 0, then rises to 10.
    if (!(progress >= 0.0f))
        progress = 0.0f;
    const PlayerProperties* player = bench->player;
    if (player && player->input && player->input->action) {
        progress += mAddValue;
        if (bench->sound_emitter)
            play_press_sound(*bench->sound_emitter, mButtonPressSounds);
    }
    // Maps progress 0..100 to 0..1. The finishing frame can pass 1: 95 - 1 + 10 = 104 shows as
    // 1.04.
    bench->show_progress(progress * 0.01f);

    if (!(FINISHED_PROGRESS > progress)) {
        // output runs before the state change because change_state runs exit, which clears
        // bench->player.
        bench->output();
        bench->change_state(WorkBenchWaitState::TYPE);
    }
}

// At 60 frames per second (dt about 0.0167), the total passes 0.2 on the 13th frame (about 0.217),
// so each picture stays for about 13 frames.
void WorkBenchMiniGameState::toggle_prompt()
{
    prompt_timer += Time::dt;
    if (!(prompt_timer > PROMPT_TIME))
        return;
    if (TransformerSM* bench = TransformerSM::of(*this))
        if (Sprite* prompt = bench->indicator ? bench->indicator->get<Sprite>() : nullptr)
            prompt->texture() = resource::manager::get<Texture2D>(prompt_down ? PROMPT_DOWN_TEXTURE : PROMPT_UP_TEXTURE);
    // The flip happens even when there is no indicator sprite, so the alternation stays in step.
    prompt_down = !prompt_down;
    prompt_timer = 0.0f;
}

// Example: if start is 2 and slot 2 is unset, slot 0 is tried next ((2 + 1) % 3). If none of the
// three slots is set, nothing plays.
void WorkBenchMiniGameState::play_press_sound(audio::SoundEmitter& emitter, const PressSounds& sounds)
{
    const std::size_t count = sounds.sounds.size();
    const std::size_t start = random::SizeT(0, count - 1);
    for (std::size_t tried = 0; tried < count; ++tried) {
        const auto& sound = sounds.sounds[(start + tried) % count];
        if (sound) {
            emitter.play(sounds.to_sound_data(sound));
            return;
        }
    }
}

// Runs on both ways out, completion and abort alike.
void WorkBenchMiniGameState::exit()
{
    TransformerSM* bench = TransformerSM::of(*this);
    if (bench && bench->player) {
        PlayerProperties& player = *bench->player;
        player.invulnerable = false;
        player.can_move = true;
        // The player's working state has already given acting back; taking it away again lets
        // a player still mashing the button keep the product for the delay.
        player.can_act = false;
        player.can_act_timer = 0.0f;
        player.can_act_delay_pending = true;
        player.can_act_delay = act_delay;
        player.can_act_after_delay = true;
    }
    if (bench) {
        bench->show_indicator(false);
        // Cleared so that the next enter looks the player up again from the new material.
        bench->player = nullptr;
    }
    progress = 0.0f;
}
