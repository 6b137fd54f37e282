#pragma once

#include <corvane/export.h>
#include <corvane/utils/named_value.h>

// One of the three coordinate axes: 0 X, 1 Y, 2 Z.
struct Axis : utils::NamedValue<3> {
    using NamedValue::NamedValue;

    // The count names, indexed by value.
    static CORVANE_API const char* const* get_names();
};
