/*
 * Both functions scan controller indices from 0 up to input::controller::max_controllers and
 * return true at the first whose button went down this frame, or is held, and false otherwise.
 */
#include "flow/any_controller.h"

#include <corvane/input/controller.h>
#include <corvane/input/slot.h>

bool pressed_on_any_controller(Button button)
{
    for (unsigned index = 0; index < input::controller::max_controllers; ++index)
        if (input::controller::button_is_pressed(index, button))
            return true;
    return false;
}

bool down_on_any_controller(Button button)
{
    for (unsigned index = 0; index < input::controller::max_controllers; ++index)
        if (input::controller::button_is_down(index, button))
            return true;
    return false;
}
