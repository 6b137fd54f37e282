#pragma once

#include <array>
#include <cstdint>

namespace core {
class GameObject;
}

namespace core::detail {

// Live objects by slot (object_slots, read by the handles); a slot's generation changes when
// its object goes, so old handles miss. Slots are reused, generations never go back to 0.
std::uint32_t register_object(GameObject* object);
void unregister_object(std::uint32_t slot);

// What lists built by walking the objects watch for, each counted since the program began, so
// that a list knows when to look again:
// - structure: an object came or went, gained a component or changed parent;
// - update_skip: a component was found to do nothing in update or paused_update (see Component);
// - destroy_request: an object was asked to go;
// - disable: a component was switched off;
// - queues: an object without action queues got one;
// - listening: an object's event handler took its first subscription, or dropped them all.
enum class Change { structure, update_skip, destroy_request, disable, queues, listening };
// By Change; read inline (and inside the library only), since the update loops look after every
// component they run.
__attribute__((visibility("hidden"))) extern std::array<std::uint64_t, 6> change_counts;
inline std::uint64_t changes(Change kind) { return change_counts[static_cast<std::size_t>(kind)]; }
inline void note(Change kind) { ++change_counts[static_cast<std::size_t>(kind)]; }

} // namespace core::detail
