#pragma once

#include <corvane/event/event.h>

namespace window {

// The game window lost the keyboard focus (dispatched to every subscriber).
class CORVANE_API LoseKeyboardFocus : public event::Event {};

// The game window got the keyboard focus back (dispatched to every subscriber).
class CORVANE_API GainKeyboardFocus : public event::Event {};

// False between a focus loss and the next focus gain.
CORVANE_API bool has_keyboard_focus();

} // namespace window
