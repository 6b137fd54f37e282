#pragma once

#include <corvane/export.h>
#include <corvane/input/button.h>
#include <corvane/input/key.h>

#include <glm/vec2.hpp>

// Input for tests: each call queues a change that the next input::detail::begin_frame
// applies (before the script's commands of that frame), as a player's input would arrive.
namespace input::testing {

CORVANE_API void press_key(Key key);
CORVANE_API void release_key(Key key);
// Down in the next frame, up in the one after.
CORVANE_API void tap_key(Key key);

CORVANE_API void connect(unsigned slot);
CORVANE_API void disconnect(unsigned slot);
CORVANE_API void set_button(unsigned slot, Button button, bool down);
CORVANE_API void tap_button(unsigned slot, Button button);
CORVANE_API void set_left_trigger(unsigned slot, float value);
CORVANE_API void set_right_trigger(unsigned slot, float value);
CORVANE_API void set_left_stick(unsigned slot, const glm::vec2& tilt);
CORVANE_API void set_right_stick(unsigned slot, const glm::vec2& tilt);

CORVANE_API void lose_focus();
CORVANE_API void gain_focus();

} // namespace input::testing
