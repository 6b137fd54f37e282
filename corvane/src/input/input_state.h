#pragma once

#include <corvane/input/button.h>
#include <corvane/input/key.h>
#include <corvane/input/script.h>
#include <corvane/input/slot.h>

#include <glm/vec2.hpp>

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

namespace input::detail {

// One controller port as this frame sees it.
struct PortState {
    bool connected = false;
    std::bitset<Button::count> down;
    std::bitset<Button::count> pressed; // went down this frame
    float left_trigger = 0.0f;
    float right_trigger = 0.0f;
    glm::vec2 left_stick{0.0f};
    glm::vec2 right_stick{0.0f};
    // The live claim on the port, if any: only its token may free the port.
    bool allocated = false;
    std::uint64_t claim = 0;

    void release_all();
};

struct State {
    std::bitset<Key::count> keys_down;
    std::bitset<Key::count> keys_pressed; // went down this frame
    bool caps_locked = false;
    bool num_locked = false;
    bool keyboard_focus = true;
    std::array<PortState, controller::max_controllers> ports;
    std::uint64_t last_claim = 0;

    std::vector<script::Command> queued;   // from input::testing, for the next frame
    std::vector<script::Command> releases; // the second half of this frame's taps
    std::vector<script::Command> script;   // sorted by frame
    std::vector<script::Command> applying; // begin_frame's scratch list, kept for its capacity
    std::size_t next_command = 0;
    bool quit_before_game = false; // a quit raised while no game ran, for the next game
};

// Never destroyed, so controller handles that outlive everything still free safely.
State& state();

// Applies one command now and raises the events it causes.
void apply_commands(const std::vector<script::Command>& commands);

} // namespace input::detail
