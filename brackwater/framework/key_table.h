#pragma once

#include "framework/name_table.h"

#include <concepts>
#include <tuple>

// A plain struct whose JSON form is an object with one key per field. The keys come from one
// literal, split on first use, in the order of the fields that follow it:
//
//     struct GameLevel {
//         resource::Interface<Texture2D> image;
//         resource::Interface<Texture2D> name_image;
//         resource::Interface<space::Level> level;
//         PROPERTY_KEY_TABLE("image, name_image, level", image, name_image, level);
//     };
//
// Each field is read, written and shown through its own type's traits, labelled with its key.
#define PROPERTY_KEY_TABLE(literal, ...)                                                         \
    static_assert(::reflection::count_items(literal) == ::reflection::count_items(#__VA_ARGS__), \
                  "the key table needs one key per field");                                      \
    static const ::reflection::NameTable& keys()                                                 \
    {                                                                                            \
        static const ::reflection::NameTable table(literal);                                     \
        return table;                                                                            \
    }                                                                                            \
    auto fields() { return std::tie(__VA_ARGS__); }                                              \
    auto fields() const { return std::tie(__VA_ARGS__); }                                        \
    static_assert(true)

namespace reflection {

template <class T>
concept KeyTableStruct = requires(T& s) {
    { T::keys() } -> std::same_as<const NameTable&>;
    s.fields();
};

} // namespace reflection
