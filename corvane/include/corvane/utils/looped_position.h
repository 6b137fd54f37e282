#pragma once

#include <cmath>

namespace utils {

// Where a looping play (a sound or an animation) of `length` seconds is `step` seconds after
// `position`, wrapped into [0, length) either way. With a length near the largest float the sum
// may pass it and give no number to wrap: the wrap then starts from what lies past the end.
inline float looped_position(float position, float step, float length)
{
    float moved = position + step;
    if (std::isinf(moved))
        moved = (position - length) + step;
    moved = std::fmod(moved, length);
    return moved < 0.0f ? moved + length : moved;
}

} // namespace utils
