#pragma once

#include <corvane/export.h>

namespace space {

// A space's pause switch: while set, components get paused_update and action queues,
// physics and collisions stand still.
class CORVANE_API Pause {
public:
    bool is_paused() const { return mPaused; }
    // Takes effect from the next update, also when requested inside an event handler.
    void set_pause(bool paused) { mPaused = paused; }
    void toggle_pause() { mPaused = !mPaused; }

private:
    bool mPaused = false;
};

} // namespace space
