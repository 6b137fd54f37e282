/*
 * Answers whether the window has keyboard focus, from the shared input state.
 */
#include <corvane/window/keyboard_focus.h>

#include "../input/input_state.h"

namespace window {

bool has_keyboard_focus()
{
    return input::detail::state().keyboard_focus;
}

} // namespace window
