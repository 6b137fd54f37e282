#pragma once

#include <corvane/export.h>

#include <cstdint>

namespace input::detail {

// First thing every frame: forgets last frame's presses, releases what was tapped last
// frame, applies the input queued by input::testing and the input script's commands for
// frames up to this one (in that order), then raises the connection, disconnection and
// focus events those caused (event::dispatcher::dispatch) in command order.
CORVANE_API void begin_frame(std::uint64_t frame);

// Whether the input script quit while no game ran (a "start quit"), forgotten once asked: a
// game asks as it starts, and quits at once.
CORVANE_API bool take_quit_before_game();

// Everything back to a fresh start: keys up, locks off, controllers unplugged and unclaimed
// (handles still held read as empty ports), focus on, no script, nothing queued.
CORVANE_API void reset();

} // namespace input::detail
