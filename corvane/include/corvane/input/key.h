#pragma once

#include <corvane/property/traits.h>

#include <cstdint>

// A keyboard key by its Windows virtual-key code (0 to 255; 0 names no key). Plain codes
// convert implicitly, so input::is_pressed(32) and input::is_pressed(Key::SPACE) agree.
struct Key {
    // The named codes, as Windows calls them without the VK_ prefix.
    enum Code : std::uint32_t {
        BACK = 0x08,
        TAB = 0x09,
        RETURN = 0x0D,
        SHIFT = 0x10,
        CONTROL = 0x11,
        MENU = 0x12,
        PAUSE = 0x13,
        CAPITAL = 0x14,
        ESCAPE = 0x1B,
        SPACE = 0x20,
        PRIOR = 0x21,
        NEXT = 0x22,
        END = 0x23,
        HOME = 0x24,
        LEFT = 0x25,
        UP = 0x26,
        RIGHT = 0x27,
        DOWN = 0x28,
        INSERT = 0x2D,
        D0 = 0x30, D1, D2, D3, D4, D5, D6, D7, D8, D9,
        A = 0x41, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
        F1 = 0x70, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
        NUMLOCK = 0x90,
    };
    static constexpr std::uint32_t count = 256;

    std::uint32_t code = 0;

    constexpr Key() = default;
    constexpr Key(std::uint32_t virtual_key) : code(virtual_key) {}

    friend constexpr bool operator==(Key, Key) = default;
};

namespace property {
// A JSON integer from 0 to 255; anything else is a Json::LogicError.
CORVANE_DECLARE_TRAITS(Key);
} // namespace property
