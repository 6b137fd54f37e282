#pragma once

#include <corvane/export.h>

// The frame clock: a fixed step.
struct CORVANE_API Time {
    // Seconds of the current frame (1/60 by default).
    static float dt;
    // Seconds since the game started.
    static double total;
};
