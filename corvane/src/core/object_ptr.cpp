#include <corvane/core/object_ptr.h>

#include <corvane/core/game_object.h>

#include "object_registry.h"

#include <lintel/utils/null_dereference.h>

#include <vector>

namespace core {

namespace detail {

ObjectSlots object_slots;

namespace {
struct Registry {
    std::vector<ObjectSlot> slots;
    std::vector<std::uint32_t> free_slots;
    std::uint64_t structure_version = 0;
    std::uint64_t update_skips = 0;
    std::uint64_t destroy_requests = 0;
    std::uint64_t disables = 0;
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
    ++r.structure_version;
    if (r.free_slots.empty()) {
        r.slots.push_back(ObjectSlot{object, 1});
        object_slots = {r.slots.data(), r.slots.size()};
        return static_cast<std::uint32_t>(r.slots.size() - 1);
    }
    const std::uint32_t slot = r.free_slots.back();
    r.free_slots.pop_back();
    r.slots[slot].object = object;
    return slot;
}

void unregister_object(std::uint32_t slot)
{
    Registry& r = registry();
    ++r.structure_version;
    ObjectSlot& entry = r.slots[slot];
    entry.object = nullptr;
    if (++entry.generation == 0)
        entry.generation = 1;
    r.free_slots.push_back(slot);
}

std::uint64_t structure_version()
{
    return registry().structure_version;
}

void structure_changed()
{
    ++registry().structure_version;
}

std::uint64_t update_skips()
{
    return registry().update_skips;
}

void update_skipped()
{
    ++registry().update_skips;
}

std::uint64_t destroy_requests()
{
    return registry().destroy_requests;
}

void destroy_requested()
{
    ++registry().destroy_requests;
}

std::uint64_t disables()
{
    return registry().disables;
}

void disabled()
{
    ++registry().disables;
}

} // namespace detail

ObjectPtr::ObjectPtr(const GameObject* object)
{
    if (!object)
        return;
    *this = in_slot(object->mSlot);
}

GameObject& ObjectPtr::operator*() const
{
    GameObject* object = get();
    if (!object)
        throw utils::null_dereference("core::GameObject");
    return *object;
}

} // namespace core
