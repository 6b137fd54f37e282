/*
 * Registers the zone and start flag as data, subscribes the handlers below on the owner's event
 * handler, and turns each gameplay event whose source stands in the zone into either one step
 * forward (advance) or a call to the derived on_house_event. Nothing moves until on_tutorial_begin
 * sets mStarted; from then on, update hands each frame to the derived update_stage. Every change
 * of index, by advance or by jump_on_house_event, is followed by on_stage_changed, so the derived
 * class redraws the new step.
 */
#include "flow/tutorial_stages.h"

#include "flow/tutorial_begin.h"
#include "flow/tutorial_building.h"
#include "flow/tutorial_house_events.h"
#include "items/bomb.h"
#include "materials/crafting_table.h"
#include "materials/item_crafted.h"
#include "materials/material_generated.h"
#include "materials/material_generator.h"
#include "materials/material_placed_transformer.h"
#include "materials/material_transformed.h"
#include "materials/transformer_sm.h"

#include <corvane/application/time.h>
#include <corvane/collision/aabb.h>
#include <corvane/collision/check.h>
#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>

RTTI_DEFINE_ABSTRACT_TYPE(TutorialStages, core::Component);
PROPERTY_REGISTER(TutorialStages)
{
    property::add_property(TutorialStages::PROPERTIES, "mEventZoneCenter", &TutorialStages::mEventZoneCenter);
    property::add_property(TutorialStages::PROPERTIES, "mEventZoneSize", &TutorialStages::mEventZoneSize);
    property::add_property(TutorialStages::PROPERTIES, "mStarted", &TutorialStages::mStarted);
}

namespace {

// The raw form of a material: refined clay counts as clay.
MaterialType raw_form(MaterialType type)
{
    // Values at or above the offset drop by it, so MATERIAL_REFINED_OFFSET + 1 becomes 1; lower
    // values pass through unchanged.
    return type.value >= MATERIAL_REFINED_OFFSET ? MaterialType(type.value - MATERIAL_REFINED_OFFSET) : type;
}

} // namespace

void TutorialStages::initialize()
{
    // Each handler does its own zone check, since this registration takes no filter.
    event::EventHandler& handler = owner().event_handler();
    handler.register_handler(&TutorialStages::on_material_generated, this);
    handler.register_handler(&TutorialStages::on_item_crafted, this);
    handler.register_handler(&TutorialStages::on_material_placed, this);
    handler.register_handler(&TutorialStages::on_material_transformed, this);
    handler.register_handler(&TutorialStages::on_house_bombed, this);
    handler.register_handler(&TutorialStages::on_house_finished, this);
    handler.register_handler(&TutorialStages::on_house_placed_material, this);
    handler.register_handler(&TutorialStages::on_house_level_up, this);
    handler.register_handler(&TutorialStages::on_tutorial_begin, this);
}

void TutorialStages::update()
{
    // Before the tutorial begins, no step timer counts.
    if (mStarted)
        update_stage();
}

void TutorialStages::advance()
{
    // A step whose State or State2 is LAST_STEP is never left, not even by its time.
    if (!mStarted || is_state(LAST_STEP))
        return;
    // A list without a last step stops at its last entry.
    if (index + 1 >= step_count())
        return;
    index += 1;
    on_stage_changed();
}

void TutorialStages::count_step_time(float time_for)
{
    // Steps with a TimeFor of 0.1 or less wait for events only.
    if (time_for <= TIMED_STEP_ABOVE)
        return;
    timer += Time::dt;
    // The comparison is strict: with TimeFor 2, the step advances on the first frame that takes
    // the timer past 2.
    if (timer > time_for)
        advance();
}

bool TutorialStages::in_zone(const core::GameObject& source) const
{
    return collision::check::point_vs_aabb(source.world_transform().position,
                                           collision::AABB(mEventZoneCenter, mEventZoneSize));
}

// For generators and machines the first kind that the step has decides: a step waiting for
// stone ignores clay even when its second kind is clay.
void TutorialStages::advance_on_first_kind(const core::Component* source, const Kinds& kinds, MaterialType type)
{
    // An event without a source, or from outside the zone, is ignored.
    if (!source || !in_zone(source->owner()))
        return;
    // First means first in the table's order (stone, clay, wood), not State before State2. A step
    // waiting for clay then stone therefore matches only stone.
    for (const KindOf& k : kinds)
        if (is_state(k.kind)) {
            // On a mismatch the loop still returns, so the step's other kind is never checked.
            if (type == k.type)
                advance();
            return;
        }
}

void TutorialStages::on_material_generated(const MaterialGenerated& event)
{
    advance_on_first_kind(event.generator, GENERATED_KINDS, event.type);
}

void TutorialStages::on_material_transformed(const MaterialTransformed& event)
{
    // The product's type is compared as given, without raw_form.
    advance_on_first_kind(event.machine, REFINED_KINDS, event.type);
}

void TutorialStages::on_material_placed(const MaterialPlacedTransformer& event)
{
    advance_on_first_kind(event.machine, INTO_FURNACE_KINDS, event.type);
}

void TutorialStages::on_item_crafted(const ItemCrafted& event)
{
    if (!event.table || !in_zone(event.table->owner()))
        return;
    // Only a bomb advances, and only while the step waits for BOMB_CRAFTED.
    if (is_state(BOMB_CRAFTED) && event.item && event.item->check(Bomb::TYPE))
        advance();
}

// Deliveries try each kind in turn: a step waiting for clay or wood ends on either.
void TutorialStages::on_house_placed_material(const TutorialHousePlacedMaterial& event)
{
    if (!event.house || !in_zone(event.house->owner()))
        return;
    // Refined clay delivered still matches CLAY_DELIVERED.
    const MaterialType raw = raw_form(event.type);
    // Unlike advance_on_first_kind, a waited kind with the wrong material does not end the search.
    // Advancing still happens at most once.
    for (const KindOf& k : DELIVERED_KINDS)
        if (is_state(k.kind) && raw == k.type) {
            advance();
            return;
        }
}

void TutorialStages::on_house_bombed(const TutorialHouseBombed& event)
{
    // Only the derived class knows its jump table, so the base forwards the event.
    if (event.house && in_zone(event.house->owner()))
        on_house_event(HOUSE_BOMBED);
}

void TutorialStages::on_house_finished(const TutorialHouseFinished& event)
{
    // A finished house and a levelled-up one mean the same to the step list.
    if (event.house && in_zone(event.house->owner()))
        on_house_event(HOUSE_RAISED);
}

void TutorialStages::on_house_level_up(const TutorialHouseLevelUp& event)
{
    if (event.house && in_zone(event.house->owner()))
        on_house_event(HOUSE_RAISED);
}

void TutorialStages::jump_on_house_event(int kind, const HouseJumps& jumps)
{
    // With JUMPS{6, 6, 9, 11}, a bomb at step 3 jumps to 6, and at step 6 it re-shows 6. At step 7
    // it does nothing.
    if (kind == HOUSE_BOMBED) {
        if (index <= jumps.bombed) {
            index = jumps.bombed;
            on_stage_changed();
        }
        return;
    }
    if (kind != HOUSE_RAISED)
        return;
    // With those jumps, a raise at step 4 keeps 4 but shows it again, at 7 it goes to 9, at 10 to
    // 11, and at 12 nothing happens.
    if (index <= jumps.raised) {
        if (index > jumps.raised_after)
            index = jumps.raised;
        on_stage_changed();
    } else if (index <= jumps.finished) {
        index = jumps.finished;
        on_stage_changed();
    }
}

void TutorialStages::on_tutorial_begin(const TutorialBegin&)
{
    // The flag is set first so the first step can be shown. A second begin re-shows the current
    // step without resetting index.
    mStarted = true;
    on_stage_changed();
}
