/*
 * Gives the axes' display names, in order X, Y and Z.
 */
#include <corvane/core/axis.h>

const char* const* Axis::get_names()
{
    static const char* const names[count] = {"X", "Y", "Z"};
    return names;
}
