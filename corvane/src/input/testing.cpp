/*
 * Turns simulated keyboard, gamepad and focus events into script commands and appends each one to
 * the queued list of the shared input state. All the public helpers go through queue, so the
 * commands keep the order of the calls. Nothing is applied to the input state here.
 */
#include <corvane/input/testing.h>

#include "input_state.h"

namespace input::testing {

namespace {

using Command = script::Command;
using Kind = Command::Kind;

// Every public helper below ends here, so a test's calls land in queued in the order they were
// made.
void queue(const Command& command)
{
    detail::state().queued.push_back(command);
}

} // namespace

void press_key(Key key)
{
    queue({.kind = Kind::key_down, .key = key});
}

void release_key(Key key)
{
    queue({.kind = Kind::key_up, .key = key});
}

void tap_key(Key key)
{
    queue({.kind = Kind::key_tap, .key = key});
}

void connect(unsigned slot)
{
    // The slot is passed on as given; no range check happens here.
    queue({.kind = Kind::connect, .slot = slot});
}

void disconnect(unsigned slot)
{
    queue({.kind = Kind::disconnect, .slot = slot});
}

void set_button(unsigned slot, Button button, bool down)
{
    // One call covers both edges: down set to true queues button_down, and false queues button_up.
    queue({.kind = down ? Kind::button_down : Kind::button_up, .slot = slot, .button = button});
}

void tap_button(unsigned slot, Button button)
{
    queue({.kind = Kind::button_tap, .slot = slot, .button = button});
}

void set_left_trigger(unsigned slot, float value)
{
    // Both triggers share Kind::trigger and differ only by side. The value is passed on without
    // clamping.
    queue({.kind = Kind::trigger, .slot = slot, .side = Command::Side::left, .value = value});
}

void set_right_trigger(unsigned slot, float value)
{
    queue({.kind = Kind::trigger, .slot = slot, .side = Command::Side::right, .value = value});
}

void set_left_stick(unsigned slot, const glm::vec2& tilt)
{
    queue({.kind = Kind::stick, .slot = slot, .side = Command::Side::left, .stick = tilt});
}

void set_right_stick(unsigned slot, const glm::vec2& tilt)
{
    queue({.kind = Kind::stick, .slot = slot, .side = Command::Side::right, .stick = tilt});
}

void lose_focus()
{
    queue({.kind = Kind::focus_lost});
}

void gain_focus()
{
    queue({.kind = Kind::focus_gained});
}

} // namespace input::testing
