/*
 * Tutorial stage whose seventeen steps place the arrow: each change shows or hides it and glides
 * it to the step's position, and a step ends by its event kinds or its time.
 */
#include "flow/tutorial_arrow.h"

#include "player/missing_object_report.h"

#include <corvane/graphics/renderable.h>

#include <algorithm>

RTTI_DEFINE_TYPE(TutorialArrow, TutorialStages);
PROPERTY_REGISTER(TutorialArrow)
{
    using A = TutorialArrow;
    property::add_base_class<A, TutorialStages>(A::PROPERTIES, "TutorialStages");
    property::add_property(A::PROPERTIES, "mStateData", &A::mStateData);
    property::add_property(A::PROPERTIES, "mTransitionDuration", &A::mTransitionDuration);
}

const ArrowData& TutorialArrow::step() const
{
    // An index past the last step reads step 16, e.g. index 20 reads step 16.
    return mStateData[std::min<std::size_t>(index, STEP_COUNT - 1)];
}

bool TutorialArrow::is_state(unsigned kind) const
{
    return step().state == kind || step().state2 == kind;
}

void TutorialArrow::on_stage_changed()
{
    const ArrowData& e = step();
    if (auto* renderable = owner().get_derived_from<Renderable>())
        renderable->set_visible(e.visible);
    else
        report_missing_object("tutorial arrow", "\"" + owner().name() +
                                                    "\" has a TutorialArrow but nothing to draw (no Sprite or "
                                                    "model): the arrow is not shown.");
    tween<interpolation::quadratic, interpolation::GetPosition, interpolation::SetPosition>(e.position,
                                                                                           mTransitionDuration);
    // Restarting the timer lets count_step_time measure the new step from zero.
    timer = 0.0f;
}

void TutorialArrow::update_stage()
{
    count_step_time(step().time_for);
}

void TutorialArrow::on_house_event(int kind)
{
    // A copy, so the one-step shift for a trailing last step never touches JUMPS.
    HouseJumps jumps = JUMPS;
    if (mStateData.back().state == LAST_STEP)
        jumps.raised += 1;
    jump_on_house_event(kind, jumps);
}
