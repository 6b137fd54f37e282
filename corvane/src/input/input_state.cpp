/*
 * Holds the single global input state and moves it forward one frame at a time. begin_frame clears
 * last frame's pressed flags and then applies commands in this order: the releases left by taps,
 * commands queued for this frame, and script commands due by this frame. apply changes key and
 * port state and collects what should be announced. Connection, focus and quit events are raised
 * only after every command has been applied. reset clears everything except the claim counter.
 */
#include "input_state.h"

#include <corvane/event/dispatcher.h>
#include <corvane/input/controller_events.h>
#include <corvane/input/frame.h>
#include <corvane/space/game.h>
#include <corvane/window/keyboard_focus.h>

#include <glm/common.hpp>

#include <algorithm>
#include <utility>

namespace input::detail {

namespace {

using Command = script::Command;
using Kind = Command::Kind;

// What a command raises once all of the frame's commands are applied.
struct Raised {
    Kind kind;
    unsigned slot;
};

void press_key(State& s, Key key)
{
    // Ignoring a key that is already down stops a held key from setting pressed again or toggling
    // caps or num lock again.
    if (key.code >= Key::count || s.keys_down.test(key.code))
        return;
    s.keys_down.set(key.code);
    s.keys_pressed.set(key.code);
    if (key.code == Key::CAPITAL)
        s.caps_locked = !s.caps_locked;
    if (key.code == Key::NUMLOCK)
        s.num_locked = !s.num_locked;
}

void press_button(PortState& port, Button button)
{
    // Presses on an unplugged port are ignored, as are repeats of a button already held.
    if (!port.connected || button.value >= Button::count || port.down.test(button.value))
        return;
    port.down.set(button.value);
    port.pressed.set(button.value);
}

// Applies a command; appends what it raises.
void apply(State& s, const Command& command, std::vector<Raised>& raised)
{
    // An out-of-range slot gives no port, so every change to a port is skipped for it.
    PortState* port = command.slot < s.ports.size() ? &s.ports[command.slot] : nullptr;
    const bool plugged = port && port->connected;
    switch (command.kind) {
    case Kind::key_down:
        press_key(s, command.key);
        break;
    case Kind::key_tap:
        press_key(s, command.key);
        // The release waits for the next frame, so a tap shows as pressed and down for exactly one
        // frame.
        s.releases.push_back({.kind = Kind::key_up, .key = command.key});
        break;
    case Kind::key_up:
        if (command.key.code < Key::count)
            s.keys_down.reset(command.key.code);
        break;
    case Kind::connect:
        // A connection starts from a clean port, so input left over from before a disconnect does
        // not come back.
        if (port && !port->connected) {
            port->release_all();
            port->connected = true;
            raised.push_back({Kind::connect, command.slot});
        }
        break;
    case Kind::disconnect:
        if (plugged) {
            port->release_all();
            port->connected = false;
            raised.push_back({Kind::disconnect, command.slot});
        }
        break;
    case Kind::button_down:
        if (port)
            press_button(*port, command.button);
        break;
    case Kind::button_tap:
        if (port)
            press_button(*port, command.button);
        // Queued even when the press was ignored; a button_up on a button that is not down changes
        // nothing.
        s.releases.push_back({.kind = Kind::button_up, .slot = command.slot, .button = command.button});
        break;
    case Kind::button_up:
        if (plugged && command.button.value < Button::count)
            port->down.reset(command.button.value);
        break;
    case Kind::trigger:
        if (plugged)
            (command.side == Command::Side::left ? port->left_trigger : port->right_trigger) =
                glm::clamp(command.value, 0.0f, 1.0f);
        break;
    case Kind::stick:
        if (plugged)
            (command.side == Command::Side::left ? port->left_stick : port->right_stick) =
                glm::clamp(command.stick, glm::vec2(-1.0f), glm::vec2(1.0f));
        break;
    case Kind::focus_lost:
        // Focus events are raised only when focus really changes, so repeated focus_lost commands
        // announce once.
        if (s.keyboard_focus) {
            s.keyboard_focus = false;
            raised.push_back({Kind::focus_lost, 0});
        }
        break;
    case Kind::focus_gained:
        if (!s.keyboard_focus) {
            s.keyboard_focus = true;
            raised.push_back({Kind::focus_gained, 0});
        }
        break;
    case Kind::quit:
        raised.push_back({Kind::quit, 0});
        break;
    }
}

void raise(const Raised& what)
{
    switch (what.kind) {
    case Kind::connect:
        event::dispatcher::dispatch(controller::Connection(controller::Slot(what.slot)));
        break;
    case Kind::disconnect:
        event::dispatcher::dispatch(controller::Disconnection(controller::Slot(what.slot)));
        break;
    case Kind::focus_lost:
        event::dispatcher::dispatch(window::LoseKeyboardFocus());
        break;
    case Kind::focus_gained:
        event::dispatcher::dispatch(window::GainKeyboardFocus());
        break;
    case Kind::quit:
        // A quit from the script's start comes before the first game: the game takes it as it starts.
        if (space::Game* game = space::Game::current())
            game->quit();
        else
            state().quit_before_game = true;
        break;
    default:
        break;
    }
}

} // namespace

void PortState::release_all()
{
    down.reset();
    pressed.reset();
    left_trigger = right_trigger = 0.0f;
    left_stick = right_stick = glm::vec2(0.0f);
}

State& state()
{
    static State* instance = new State();
    return *instance;
}

void apply_commands(const std::vector<script::Command>& commands)
{
    std::vector<Raised> raised;
    for (const Command& command : commands)
        apply(state(), command, raised);
    // Handlers may queue more input; it waits for the next frame.
    for (const Raised& what : raised)
        raise(what);
}

void begin_frame(std::uint64_t frame)
{
    State& s = state();
    // Pressed flags last one frame: they are cleared before this frame's commands can set them
    // again.
    s.keys_pressed.reset();
    for (PortState& port : s.ports)
        port.pressed.reset();

    // Swapping keeps both buffers' capacity, so a steady frame allocates nothing.
    std::vector<Command>& commands = s.applying;
    commands.clear();
    commands.swap(s.releases);
    commands.insert(commands.end(), s.queued.begin(), s.queued.end());
    s.queued.clear();
    // The script is sorted by frame, so reading stops at the first later command; commands whose
    // frame has already passed still run now.
    for (; s.next_command < s.script.size() && s.script[s.next_command].frame <= frame; ++s.next_command)
        commands.push_back(s.script[s.next_command]);
    apply_commands(commands);
}

bool take_quit_before_game()
{
    // Returns the flag and clears it, so a single quit reaches only one game.
    return std::exchange(state().quit_before_game, false);
}

void reset()
{
    State& s = state();
    const std::uint64_t last_claim = s.last_claim;
    // Replacing the whole State also drops connections, queued commands and the loaded script.
    s = State();
    // Claims made before the reset must never free a port claimed after it.
    s.last_claim = last_claim;
}

} // namespace input::detail
