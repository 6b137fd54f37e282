/*
 * Runs the furnace's idle state. Entry hides the indicator and exit shows it again. On a collision
 * start after the acceptance delay, the furnace tries to take the touching object and, if it does,
 * starts cooking and announces the placement.
 */
#include "materials/furnace_wait_state.h"

#include "materials/furnace_cook_state.h"
#include "materials/furnace_sm.h"
#include "materials/material_placed_transformer.h"

#include <corvane/core/game_object.h>
#include <corvane/event/dispatcher.h>
#include <corvane/event/event_handler.h>

RTTI_DEFINE_TYPE(FurnaceWaitState, SM::State);
// No properties.
PROPERTY_REGISTER(FurnaceWaitState) {}

void FurnaceWaitState::initialize()
{
    owner().event_handler().register_handler(&FurnaceWaitState::on_collision_started, this);
}

void FurnaceWaitState::enter()
{
    if (FurnaceSM* furnace = FurnaceSM::of(*this))
        furnace->show_indicator(false);
}

void FurnaceWaitState::exit()
{
    if (FurnaceSM* furnace = FurnaceSM::of(*this))
        furnace->show_indicator(true);
}

void FurnaceWaitState::on_collision_started(const collision::CollisionStarted& event)
{
    // The elapsed time must strictly exceed the delay: with 1.0, a touch at exactly 1.0 s is still
    // ignored.
    if (!(time() > accept_delay))
        return;
    FurnaceSM* furnace = FurnaceSM::of(*this);
    // take decides whether the object is accepted; a refused object leaves the state unchanged.
    if (!furnace || !furnace->take(event.other_object()))
        return;
    furnace->change_state(FurnaceCookState::TYPE);
    event::dispatcher::dispatch(MaterialPlacedTransformer(furnace, furnace->held_material, furnace->mInType));
}
