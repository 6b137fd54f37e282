#include "flow/controller_disconnection_feedback.h"

#include "flow/play_pause.h"

RTTI_DEFINE_TYPE(ControllerDisconnectionFeedback, core::Component);
PROPERTY_REGISTER(ControllerDisconnectionFeedback) {}

void ControllerDisconnectionFeedback::initialize()
{
    hold_pause(space());
    holding = true;
}

void ControllerDisconnectionFeedback::shutdown()
{
    // Another controller still gone, the victory screen or the pause menu keep their holds.
    if (holding)
        release_pause(space());
    holding = false;
}
