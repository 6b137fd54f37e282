/*
 * Loads a level through the space, after a fade when fade_seconds is positive; an empty handle
 * does nothing.
 */
#include "flow/level_change_request.h"

#include <corvane/space/space.h>

void request_level_change(space::Space& space, resource::Interface<space::Level> level, float fade_seconds)
{
    if (!level)
        return;
    if (fade_seconds > 0.0f)
        space.fade_to_black_then_load_level(level, fade_seconds);
    else
        space.load_level(level);
}
