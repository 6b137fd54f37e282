/*
 * Keeps the table of live game objects by slot, with a generation per slot, and builds handles
 * from an object's slot. Registering reuses a freed slot when one exists; otherwise it grows the
 * table and republishes the table's pointer and size in object_slots. Unregistering empties the
 * slot and advances its generation, so old handles miss.
 */
#include <corvane/core/object_ptr.h>

#include <corvane/core/game_object.h>

#include "object_registry.h"

#include <lintel/utils/null_dereference.h>

#include <array>
#include <vector>

namespace core {

namespace detail {

ObjectSlots object_slots;
std::array<std::uint64_t, 6> change_counts{};

namespace {
struct Registry {
    std::vector<ObjectSlot> slots;
    std::vector<std::uint32_t> free_slots;
};
Registry& registry()
{
    static Registry instance;
    return instance;
}
} // namespace

std::uint32_t register_object(GameObject* object)
{
    Registry& r = registry();
    note(Change::structure);
    if (r.free_slots.empty()) {
        r.slots.push_back(ObjectSlot{object, 1});
        // Growing may reallocate the vector, so the published view is refreshed on every growth.
        object_slots = {r.slots.data(), r.slots.size()};
        return static_cast<std::uint32_t>(r.slots.size() - 1);
    }
    const std::uint32_t slot = r.free_slots.back();
    r.free_slots.pop_back();
    // A reused slot keeps its generation, which was already advanced when the slot was freed.
    r.slots[slot].object = object;
    return slot;
}

void unregister_object(std::uint32_t slot)
{
    Registry& r = registry();
    note(Change::structure);
    ObjectSlot& entry = r.slots[slot];
    entry.object = nullptr;
    // Skips 0 on wrap-around, so a live slot's generation is never 0.
    if (++entry.generation == 0)
        entry.generation = 1;
    r.free_slots.push_back(slot);
}

} // namespace detail

ObjectPtr::ObjectPtr(const GameObject* object)
{
    if (!object)
        return;
    *this = in_slot(object->mSlot);
}

void ObjectPtr::throw_null_dereference()
{
    throw utils::null_dereference("core::GameObject");
}

} // namespace core
