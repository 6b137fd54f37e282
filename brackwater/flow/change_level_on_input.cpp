/*
 * update adds frame time to timer. Once timer reaches mWaitTime, it asks for the level change on
 * the first of mKeys pressed this frame, or else on mButton pressed on any controller. The return
 * after a key stops a key and a button in the same frame from asking twice.
 */
#include "flow/change_level_on_input.h"

#include "flow/any_controller.h"
#include "flow/level_change_request.h"

#include <corvane/application/time.h>
#include <corvane/input/keyboard.h>

RTTI_DEFINE_TYPE(ChangeLevelOnInput, core::Component);
PROPERTY_REGISTER(ChangeLevelOnInput)
{
    property::add_property(ChangeLevelOnInput::PROPERTIES, "mKeys", &ChangeLevelOnInput::mKeys);
    property::add_property(ChangeLevelOnInput::PROPERTIES, "mButton", &ChangeLevelOnInput::mButton);
    property::add_property(ChangeLevelOnInput::PROPERTIES, "mNextLevel", &ChangeLevelOnInput::mNextLevel);
    property::add_property(ChangeLevelOnInput::PROPERTIES, "mWaitTime", &ChangeLevelOnInput::mWaitTime);
    property::add_property(ChangeLevelOnInput::PROPERTIES, "mFadeDuration", &ChangeLevelOnInput::mFadeDuration);
}

void ChangeLevelOnInput::update()
{
    timer += Time::dt;
    // With mWaitTime 1.0 at 60 frames per second, input starts to count around the 60th frame.
    if (timer < mWaitTime)
        return;
    for (const Key key : mKeys)
        if (input::is_pressed(key)) {
            request_level_change(space(), mNextLevel, mFadeDuration);
            return;
        }
    if (pressed_on_any_controller(mButton))
        request_level_change(space(), mNextLevel, mFadeDuration);
}
