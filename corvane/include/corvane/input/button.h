#pragma once

#include <corvane/export.h>
#include <corvane/utils/named_value.h>

// A game-controller button, numbered as the bits of the XInput button mask (10 and 11 are
// unused there).
struct Button : utils::NamedValue<16> {
    enum Value : std::uint32_t {
        DPadUp,
        DPadDown,
        DPadLeft,
        DPadRight,
        Start,
        Back,
        LeftThumb,
        RightThumb,
        LeftShoulder,
        RightShoulder,
        Reserved10,
        Reserved11,
        A,
        B,
        X,
        Y,
    };

    using NamedValue::NamedValue;

    // The count names, indexed by value.
    static CORVANE_API const char* const* get_names();
};
