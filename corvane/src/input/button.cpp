/*
 * Gives the display names of buttons, indexed by button value; the input script parser matches
 * against these names case-insensitively.
 */
#include <corvane/input/button.h>

const char* const* Button::get_names()
{
    static const char* const names[count] = {
        "DPadUp",       "DPadDown",      "DPadLeft",   "DPadRight",  "Start", "Back", "LeftThumb", "RightThumb",
        "LeftShoulder", "RightShoulder", "Reserved10", "Reserved11", "A",     "B",    "X",         "Y",
    };
    return names;
}
