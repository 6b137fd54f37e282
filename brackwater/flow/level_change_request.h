#pragma once

#include "framework/resource_types.h"

namespace space {
class Space;
}

// The level changers' one way to leave a screen: nothing for a null level; a fade to black of
// `fade_seconds` before the load when that is positive, else the load at once.
void request_level_change(space::Space& space, resource::Interface<space::Level> level, float fade_seconds);
