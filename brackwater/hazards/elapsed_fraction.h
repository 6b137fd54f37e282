#pragma once

// How far along a timed move is: elapsed / duration. A duration of 0 (or less) is over at
// once, so it gives 1 instead of dividing by zero.
inline float elapsed_fraction(float elapsed, float duration)
{
    return duration > 0.0f ? elapsed / duration : 1.0f;
}
