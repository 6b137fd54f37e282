#include <corvane/core/object_ptr.h>

#include <corvane/core/game_object.h>

#include "object_registry.h"

#include <lintel/utils/null_dereference.h>

#include <vector>

namespace core {

namespace detail {

namespace {
struct Slot {
    GameObject* object = nullptr;
    std::uint32_t generation = 1;
};
struct Registry {
    std::vector<Slot> slots;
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
    if (r.free_slots.empty()) {
        r.slots.push_back(Slot{object, 1});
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
    Slot& entry = r.slots[slot];
    entry.object = nullptr;
    if (++entry.generation == 0)
        entry.generation = 1;
    r.free_slots.push_back(slot);
}

std::uint32_t generation_of(std::uint32_t slot)
{
    return registry().slots[slot].generation;
}

GameObject* find_object(std::uint32_t slot, std::uint32_t generation)
{
    const Registry& r = registry();
    if (generation == 0 || slot >= r.slots.size() || r.slots[slot].generation != generation)
        return nullptr;
    return r.slots[slot].object;
}

} // namespace detail

ObjectPtr::ObjectPtr(const GameObject* object)
{
    if (!object)
        return;
    mSlot = object->mSlot;
    mGeneration = detail::generation_of(mSlot);
}

GameObject* ObjectPtr::get() const
{
    return detail::find_object(mSlot, mGeneration);
}

GameObject& ObjectPtr::operator*() const
{
    GameObject* object = get();
    if (!object)
        throw utils::null_dereference("core::GameObject");
    return *object;
}

} // namespace core
