#pragma once

#include <corvane/export.h>

#include <cstddef>
#include <cstdint>

namespace audio::detail {

// One step of the sound system, run by the frame loop after physics: advances every playing
// sound, ends those that ran out, then runs the stop callback of each sound that ended or was
// stopped, once, and forgets it. Sounds started by a callback begin at the next step.
CORVANE_API void update(float dt);

// Sounds known to the system (playing, or ended and waiting for their callbacks).
CORVANE_API std::size_t sound_count();
// Sounds started since the program began (benchmarks tell frames that start one).
CORVANE_API std::uint64_t sounds_started();
// Forgets every sound without running callbacks (tests and shutdown).
CORVANE_API void clear();

} // namespace audio::detail
