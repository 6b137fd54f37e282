#pragma once

#include <cstdint>

namespace core {
class GameObject;
}

namespace core::detail {

// Live objects by slot (object_slots, read by the handles); a slot's generation changes when
// its object goes, so old handles miss. Slots are reused, generations never go back to 0.
std::uint32_t register_object(GameObject* object);
void unregister_object(std::uint32_t slot);

// Changes whenever an object comes or goes or an object gains a component, so that lists
// built by walking the objects' components know when to walk them anew.
std::uint64_t structure_version();
void structure_changed();

// Counts components found to do nothing in update or paused_update (see Component), so that
// lists of the components to update know when they hold some that need not be visited.
std::uint64_t update_skips();
void update_skipped();

// Counts destroy calls, so that the end of a frame in which none came need not look for them.
std::uint64_t destroy_requests();
void destroy_requested();

// Counts components switched off, so that what holds on to enabled ones knows when to look.
std::uint64_t disables();
void disabled();

} // namespace core::detail
