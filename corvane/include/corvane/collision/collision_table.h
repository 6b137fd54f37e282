#pragma once

#include <corvane/collision/collision_group_handle.h>
#include <corvane/export.h>

// Which collision groups meet. By default every group meets every group (itself included);
// groups that do not meet neither push each other nor raise collision events.
namespace collision::groups {

CORVANE_API bool collides(CollisionGroupHandle a, CollisionGroupHandle b);
// Symmetric. Throws std::out_of_range for a group id beyond max_collision_groups.
CORVANE_API void set_collides(CollisionGroupHandle a, CollisionGroupHandle b, bool collide);
// Back to "everything meets everything".
CORVANE_API void reset();

} // namespace collision::groups
