#pragma once

#include "framework/name_table.h"

#include <cstddef>
#include <concepts>
#include <cstdint>

// An enumeration as a small structure that holds one unsigned 32-bit value and knows the
// names of its values. The names come from the list of values itself, split on first use:
//
//     REFLECTIVE_ENUM(Team, red, blue, green, yellow, draw);
//
//     Team team = Team::blue;          // converts to and from its value
//     if (team == Team::red) ...
//     Team::names()[team]              // "blue"
//     Team::count                      // 5
//
// Its JSON form is the value as an integer; its inspector is a combo box over the names.
#define REFLECTIVE_ENUM(Name, ...)                                                               \
    struct Name {                                                                                \
        enum Value : std::uint32_t { __VA_ARGS__ };                                              \
        static constexpr std::uint32_t count = ::reflection::count_items(#__VA_ARGS__);         \
        std::uint32_t value = 0;                                                                 \
        constexpr Name() = default;                                                              \
        constexpr Name(Value v) : value(v) {}                                                    \
        constexpr explicit Name(std::uint32_t v) : value(v) {}                                   \
        constexpr operator std::uint32_t() const { return value; }                               \
        /* Built once, on first use; the runtime guards it against concurrent first use. */      \
        static const ::reflection::NameTable& names()                                            \
        {                                                                                        \
            static const ::reflection::NameTable table(#__VA_ARGS__);                            \
            return table;                                                                        \
        }                                                                                        \
        /* The count names, indexed by value, as the engine's enumerations give them. */         \
        static const char* const* get_names() { return names().data(); }                         \
    }

namespace reflection {

// The program's enumerations and the engine's (Axis, Button, Tag) alike: a 32-bit value, its
// count and its names indexed by value.
template <class T>
concept ReflectiveEnumeration = requires(T e) {
    { T::get_names() } -> std::same_as<const char* const*>;
    { T::count } -> std::convertible_to<std::size_t>;
    { e.value } -> std::convertible_to<std::uint32_t>;
};

} // namespace reflection
