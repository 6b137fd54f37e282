/*
 * Waits for a material to touch the rock cutter. Every collision start hands the other object to
 * start_mini_game_with, which takes only a material of the input type that a player brought to a
 * free machine, and only then switches to RockCutterMiniGameState.
 */
#include "materials/rock_cutter_wait_state.h"

#include "materials/rock_cutter_mini_game_state.h"
#include "materials/transformer_sm.h"

#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>

RTTI_DEFINE_TYPE(RockCutterWaitState, SM::State);
// No properties.
PROPERTY_REGISTER(RockCutterWaitState) {}

void RockCutterWaitState::initialize()
{
    // Stays subscribed for the object's life.
    owner().event_handler().register_handler(&RockCutterWaitState::on_collision_started, this);
}

void RockCutterWaitState::on_collision_started(const collision::CollisionStarted& event)
{
    if (TransformerSM* machine = TransformerSM::of(*this))
        machine->start_mini_game_with(event.other_object(), RockCutterMiniGameState::TYPE);
}
