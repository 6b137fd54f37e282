#pragma once

#include <corvane/export.h>

#include <cstddef>

namespace audio::detail {

// One step of the sound system, run by the frame loop after physics: advances every playing
// sound, ends those that ran out, then runs the stop callback of each sound that ended or was
// stopped, once, and forgets it. Sounds started by a callback begin at the next step.
CORVANE_API void update(float dt);

// Sounds known to the system (playing, or ended and waiting for their callbacks).
CORVANE_API std::size_t sound_count();
// Forgets every sound without running callbacks (tests and shutdown).
CORVANE_API void clear();

} // namespace audio::detail
