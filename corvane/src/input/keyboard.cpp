/*
 * Answers keyboard queries from the global input state: pressed means the key went down this
 * frame, and down means it is held. Out-of-range codes read as false. The key_ forms and the
 * controller-index form forward to other queries.
 */
#include <corvane/input/keyboard.h>

#include "input_state.h"

#include <corvane/input/controller.h>

namespace input {

bool is_pressed(Key key)
{
    return key.code < Key::count && detail::state().keys_pressed.test(key.code);
}

bool is_down(Key key)
{
    return key.code < Key::count && detail::state().keys_down.test(key.code);
}

bool key_is_pressed(Key key)
{
    return is_pressed(key);
}

bool key_is_down(Key key)
{
    return is_down(key);
}

bool caps_locked()
{
    return detail::state().caps_locked;
}

bool num_locked()
{
    return detail::state().num_locked;
}

bool is_pressed(unsigned controller_index, Button button)
{
    return controller::button_is_pressed(controller_index, button);
}

} // namespace input
