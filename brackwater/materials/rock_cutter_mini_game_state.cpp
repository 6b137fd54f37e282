/*
 * Runs the rock cutter's timing game as a state of RockCutterSM, reached through RockCutterSM::of.
 * enter takes the player from the held material, locks them and starts the ring. update aborts on
 * attack, restarts an expired ring, shrinks it, counts action presses and hands out the product at
 * mMaxHits. exit unlocks the player and clears the per-game counters.
 */
#include "materials/rock_cutter_mini_game_state.h"

#include "materials/rock_cutter_sm.h"
#include "materials/rock_cutter_wait_state.h"
#include "player/free_movement_state.h"
#include "player/player_input.h"
#include "player/player_properties.h"
#include "player/working_state.h"

#include <corvane/application/time.h>
#include <corvane/audio/sound_emitter.h>
#include <corvane/core/game_object.h>

RTTI_DEFINE_TYPE(RockCutterMiniGameState, SM::State);
PROPERTY_REGISTER(RockCutterMiniGameState)
{
    using S = RockCutterMiniGameState;
    property::add_property(S::PROPERTIES, "mMaxHits", &S::mMaxHits);
    property::add_property(S::PROPERTIES, "mClickOkSound", &S::mClickOkSound);
    property::add_property(S::PROPERTIES, "mClickBadSound", &S::mClickBadSound);
    property::add_property(S::PROPERTIES, "mMaxRadius_offset", &S::mMaxRadius_offset);
    property::add_property(S::PROPERTIES, "mMinRadius_offset", &S::mMinRadius_offset);
}

RockCutterMiniGameState::Press RockCutterMiniGameState::judge_press(float ring, float target, float below,
                                                                     float above)
{
    // With target 1.0 and both offsets at 0.4, the window is (0.6, 1.4). A ring of 1.0 is good,
    // 0.5 is late, and 1.5 or exactly 0.6 is a miss.
    const float low = target - below;
    const float high = target + above;
    if (low < ring && ring < high)
        return Press::good;
    if (ring < low)
        return Press::late;
    return Press::miss; // too early, or exactly on an edge
}

void RockCutterMiniGameState::enter()
{
    RockCutterSM* cutter = RockCutterSM::of(*this);
    if (!cutter || !cutter->held_material)
        return;
    // The player must be set before show_minigame, which locks and stills only cutter->player.
    cutter->player = TransformerSM::player_who_brought(*cutter->held_material);
    cutter->show_minigame(true);
    cutter->reset_torus();
    if (cutter->player && cutter->player->free_movement)
        cutter->player->free_movement->inner_machine().change_state(WorkingState::TYPE);
}

void RockCutterMiniGameState::update()
{
    RockCutterSM* cutter = RockCutterSM::of(*this);
    if (!cutter)
        return;
    if (cutter->abort_on_attack()) {
        cutter->change_state(RockCutterWaitState::TYPE);
        return;
    }

    cycle_time += Time::dt;
    if (cycle_time >= period) {
        // The ring ran out: it starts again, at no cost.
        cutter->reset_torus();
        cycle_time = 0.0f;
        return;
    }
    // The ring shrinks by its start scale over period per second, so it reaches zero as cycle_time
    // reaches period.
    cutter->shrink_torus(period);

    const PlayerProperties* player = cutter->player;
    // A press whose ring cannot be measured skips the hit check for this frame.
    if (player && player->input && player->input->action && !count_press())
        return;

    // This runs every frame, not only after a press. Because the comparison is signed, an mMaxHits
    // of 0 or less finishes on the first frame that reaches it.
    if (static_cast<std::int64_t>(hits) >= mMaxHits) {
        cutter->output();
        cutter->change_state(RockCutterWaitState::TYPE);
    }
}

bool RockCutterMiniGameState::count_press()
{
    RockCutterSM* cutter = RockCutterSM::of(*this);
    if (!cutter->torus || !cutter->indicator)
        return false;
    const float ring = cutter->torus->world_transform().scale.x;
    const float target = cutter->indicator->world_transform().scale.x;
    const Press press = judge_press(ring, target, mMaxRadius_offset, mMinRadius_offset);
    if (press == Press::miss) {
        if (cutter->sound_emitter)
            cutter->sound_emitter->play(mClickBadSound);
    } else {
        // For example, with mMaxHits 4, a good press after a late one makes 3 hits and shows 0.75,
        // which is step 7.
        hits += press == Press::good ? 2 : 1;
        cutter->show_progress(static_cast<float>(hits) / static_cast<float>(mMaxHits));
        if (cutter->sound_emitter)
            cutter->sound_emitter->play(mClickOkSound);
    }
    // Every press restarts the ring, so one ring never counts twice.
    cutter->reset_torus();
    cycle_time = 0.0f;
    return true;
}

void RockCutterMiniGameState::exit()
{
    RockCutterSM* cutter = RockCutterSM::of(*this);
    if (!cutter)
        return;
    // Also without its ring: a machine missing "FeedbackTorus" must not keep the player locked.
    if (cutter->player) {
        cutter->player->can_move = true;
        cutter->player->can_act = true;
    }
    cutter->show_indicator(false);
    // Scale zero, as after initialize, keeps the ring unseen until the next enter resets it.
    if (cutter->torus)
        cutter->torus->transform().scale = glm::vec3(0.0f);
    hits = 0;
    cycle_time = 0.0f;
    // Cleared after the unlock above, which still needs it; the next enter sets it again from the
    // new material.
    cutter->player = nullptr;
}
