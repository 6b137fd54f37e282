#pragma once

#include <cstdint>

namespace utils {

// The engine's reflective enumerations: a 32-bit value with a table of Count names (the
// derived type's get_names). Converts to and from plain integers, as level data gives them.
template <std::uint32_t Count>
struct NamedValue {
    static constexpr std::uint32_t count = Count;

    std::uint32_t value = 0;

    constexpr NamedValue() = default;
    constexpr NamedValue(std::uint32_t named) : value(named) {}
    constexpr operator std::uint32_t() const { return value; }
};

} // namespace utils
