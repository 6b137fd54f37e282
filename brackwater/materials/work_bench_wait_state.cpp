/*
 * Registers the waiting state. On each collision start on its object, it asks the bench's
 * TransformerSM to start the mini-game with the touching object.
 */
#include "materials/work_bench_wait_state.h"

#include "materials/work_bench_mini_game_state.h"
#include "materials/transformer_sm.h"

#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>

RTTI_DEFINE_TYPE(WorkBenchWaitState, SM::State);
// No properties.
PROPERTY_REGISTER(WorkBenchWaitState) {}

void WorkBenchWaitState::initialize()
{
    // Stays subscribed for the object's life.
    owner().event_handler().register_handler(&WorkBenchWaitState::on_collision_started, this);
}

void WorkBenchWaitState::on_collision_started(const collision::CollisionStarted& event)
{
    // With no TransformerSM on the object, the collision is ignored.
    if (TransformerSM* machine = TransformerSM::of(*this))
        machine->start_mini_game_with(event.other_object(), WorkBenchMiniGameState::TYPE);
}
