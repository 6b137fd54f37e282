#pragma once

#include <cstdint>

namespace input::controller {

// The controller ports.
inline constexpr unsigned max_controllers = 4;

// Names one controller port. A default slot names none: nothing can be allocated on it.
class Slot {
public:
    constexpr Slot() = default;
    constexpr explicit Slot(std::uint32_t index) : mIndex(index) {}

    // The port index, 0 to max_controllers - 1, when is_valid.
    constexpr std::uint32_t index() const { return mIndex; }
    constexpr bool is_valid() const { return mIndex < max_controllers; }

    friend constexpr bool operator==(Slot, Slot) = default;

private:
    std::uint32_t mIndex = 0xFFFFFFFFu;
};

} // namespace input::controller
