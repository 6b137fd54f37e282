/*
 * Returns the tag names as a static array of count entries, indexed by tag value.
 */
#include <corvane/core/tag.h>

const char* const* Tag::get_names()
{
    static const char* const names[count] = {
        "Default", "Scenery",  "Player", "Camera",        "Light",          "Interface",
        "Item",    "Building", "Bomb",   "IntroFirstLogo", "IntroSecondLogo", "IntroControllers",
    };
    return names;
}
