/*
 * Makes the pre-tutorial sign visible when it starts, reporting and giving up if the object or
 * anything drawable on it is missing. Afterwards, it waits each frame until the boards have raised
 * progress to BOARDS_TO_FINISH. Then it counts mTimeUntilChange more seconds, dispatches
 * TutorialAllDoneEvent a single time, and fades to mNextLevel.
 */
#include "flow/tutorial_start_end.h"

#include "flow/tutorial_all_done_event.h"
#include "player/missing_object_report.h"

#include <corvane/application/time.h>
#include <corvane/core/game_object.h>
#include <corvane/event/dispatcher.h>
#include <corvane/graphics/renderable.h>
#include <corvane/space/space.h>

#include <string>

RTTI_DEFINE_TYPE(TutorialStartEnd, core::Component);
PROPERTY_REGISTER(TutorialStartEnd)
{
    property::add_property(TutorialStartEnd::PROPERTIES, "mTimeUntilChange", &TutorialStartEnd::mTimeUntilChange);
    property::add_property(TutorialStartEnd::PROPERTIES, "mNextLevel", &TutorialStartEnd::mNextLevel);
}

void TutorialStartEnd::initialize()
{
    // On a miss, pre_tutorial_sign stays null for its readers.
    pre_tutorial_sign = space().find_object(PRE_TUTORIAL_SIGN_NAME);
    if (!pre_tutorial_sign) {
        report_missing_object(PRE_TUTORIAL_SIGN_NAME, std::string("The level has no object \"") +
                                                          PRE_TUTORIAL_SIGN_NAME +
                                                          "\": the tutorial starts without its sign.");
        return;
    }
    // Any Renderable-derived component will do, a Sprite or a model.
    auto* renderable = pre_tutorial_sign->get_derived_from<Renderable>();
    if (!renderable) {
        report_missing_object("pre-tutorial sign drawing", std::string("\"") + PRE_TUTORIAL_SIGN_NAME +
                                                               "\" has nothing to draw (no Sprite or model): the "
                                                               "tutorial starts without its sign.");
        return;
    }
    renderable->set_visible(true);
}

void TutorialStartEnd::update()
{
    // A third board (more than the level's two) stops the count for good.
    if (progress != BOARDS_TO_FINISH || ended)
        return;
    // The timer runs only while exactly two boards have finished, so it starts at the second
    // board's report.
    timer += Time::dt;
    if (timer <= mTimeUntilChange)
        return;
    // Setting ended keeps the event and the fade from repeating on later frames.
    ended = true;
    event::dispatcher::dispatch(TutorialAllDoneEvent());
    space().fade_to_black_then_load_level(mNextLevel, FADE_SECONDS);
}
