#pragma once

#include <concepts>
#include <limits>

namespace utils {

// A floating-point value as an integer, truncated toward zero like static_cast, but defined
// for every value: beyond the integer's range it gives the nearest limit, and NaN gives 0.
// Durations and counts read from data go through it before they become whole numbers.
template <std::integral I, std::floating_point F>
constexpr I clamped_cast(F value)
{
    // 2 to the power of the integer's value bits: exact in any floating-point type.
    constexpr F beyond = static_cast<F>(std::numeric_limits<I>::max() / 2 + 1) * F(2);
    if (value != value)
        return I(0);
    if (value >= beyond)
        return std::numeric_limits<I>::max();
    if (std::numeric_limits<I>::is_signed ? value < -beyond : value <= F(-1))
        return std::numeric_limits<I>::min();
    return static_cast<I>(value);
}

} // namespace utils
