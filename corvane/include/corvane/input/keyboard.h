#pragma once

#include <corvane/export.h>
#include <corvane/input/button.h>
#include <corvane/input/key.h>

// The keyboard as the frame sees it; input::detail::begin_frame refreshes it first thing
// every frame. Codes outside 0 to 255 are never down.
namespace input {

// The key went down during this frame's input.
CORVANE_API bool is_pressed(Key key);
// The key is held.
CORVANE_API bool is_down(Key key);
// The same tests under the names some callers use.
CORVANE_API bool key_is_pressed(Key key);
CORVANE_API bool key_is_down(Key key);

// Lock states, toggled by each press of Caps Lock (20) and Num Lock (144); both start off.
CORVANE_API bool caps_locked();
CORVANE_API bool num_locked();

// The button of the controller at this index (0 to 3) went down this frame.
CORVANE_API bool is_pressed(unsigned controller_index, Button button);

} // namespace input
