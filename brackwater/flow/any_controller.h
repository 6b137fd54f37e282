#pragma once

#include <corvane/input/button.h>

// The screens listen to every controller port, 0 to 3, for their buttons.
bool pressed_on_any_controller(Button button); // went down this frame
bool down_on_any_controller(Button button);    // held
