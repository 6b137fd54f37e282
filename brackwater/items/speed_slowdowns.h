#pragma once

#include <corvane/core/object_ptr.h>

// The slow-downs that sticky fields put on a player's top speed (the FreeMovementState's
// current_velocity). Inside fields the top speed is the player's own top speed times the factor
// of every field it stands in; leaving one gives back what that field took. Nothing is ever
// divided by a factor, so a factor of 0 stops the player and leaving frees it again.
//
// The player's own states may set a new top speed meanwhile (starting or ending a run); the
// next slow-down or release takes that value as the player's own top speed.
namespace speed_slowdowns {

// The source (a field) starts slowing the player; a second start from the same source is
// ignored. False when the object is not a player with a movement machine.
bool add(core::ObjectPtr player, const void* source, float factor);
// The source stops slowing the player; nothing when it does not.
void remove(core::ObjectPtr player, const void* source);

} // namespace speed_slowdowns
