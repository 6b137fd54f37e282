#pragma once

#include <corvane/application/time.h>

// The time a timed move takes: its duration, or none when that is shorter than a frame, since
// a frame's step over it would carry the move past its end by as many times as no float may
// hold. A move of no time is over at once.
inline float move_duration(float duration)
{
    return duration >= Time::dt ? duration : 0.0f;
}

// How far along a timed move is: elapsed / duration, or 1 for a move of no time (a duration of
// 0 or less, or shorter than a frame) instead of a division by zero or nearly so.
inline float elapsed_fraction(float elapsed, float duration)
{
    const float taken = move_duration(duration);
    return taken > 0.0f ? elapsed / taken : 1.0f;
}
