#pragma once

#include <corvane/export.h>
#include <corvane/utils/named_value.h>

// The tag of a game object, by which the game finds kinds of objects; compares with the
// plain numbers that GameObject::tag() and level data give.
struct Tag : utils::NamedValue<12> {
    using NamedValue::NamedValue;

    // The count names, indexed by value.
    static CORVANE_API const char* const* get_names();
};
