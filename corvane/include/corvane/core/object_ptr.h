#pragma once

#include <corvane/export.h>

#include <cstddef>
#include <cstdint>

namespace core {

class GameObject;

namespace detail {
// The engine's object registry as the handles read it: slot i holds the object living there
// and the generation that names it.
struct ObjectSlot {
    GameObject* object = nullptr;
    std::uint32_t generation = 1;
};
struct ObjectSlots {
    const ObjectSlot* slots = nullptr;
    std::size_t count = 0;
};
CORVANE_API extern ObjectSlots object_slots;
} // namespace detail

// A handle to a game object that tests false once the object is gone. Handles are
// slot/generation pairs into the engine's object registry, so they never dangle.
class CORVANE_API ObjectPtr {
public:
    ObjectPtr() = default;
    ObjectPtr(std::nullptr_t) {}
    ObjectPtr(const GameObject* object);

    // The object, or null when the handle is empty or the object was destroyed.
    GameObject* get() const
    {
        if (mSlot >= detail::object_slots.count)
            return nullptr;
        const detail::ObjectSlot& slot = detail::object_slots.slots[mSlot];
        return mGeneration != 0 && slot.generation == mGeneration ? slot.object : nullptr;
    }
    // Throws utils::null_dereference on an empty handle.
    GameObject& operator*() const
    {
        GameObject* object = get();
        if (!object)
            throw_null_dereference();
        return *object;
    }
    GameObject* operator->() const { return &**this; }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const ObjectPtr& a, const ObjectPtr& b)
    {
        return a.mSlot == b.mSlot && a.mGeneration == b.mGeneration;
    }
    friend bool operator==(const ObjectPtr& a, std::nullptr_t) { return !a; }

private:
    friend class GameObject;
    // Out of line, so that dereferencing stays small enough to inline.
    [[noreturn]] static void throw_null_dereference();
    // The object living in a slot of the registry now.
    static ObjectPtr in_slot(std::uint32_t slot)
    {
        ObjectPtr handle;
        handle.mSlot = slot;
        handle.mGeneration = detail::object_slots.slots[slot].generation;
        return handle;
    }

    std::uint32_t mSlot = 0;
    std::uint32_t mGeneration = 0; // 0 never names a live object
};

// Read-only handle; the getter side of tweens takes one.
class CORVANE_API ConstObjectPtr {
public:
    ConstObjectPtr() = default;
    ConstObjectPtr(const ObjectPtr& ptr) : mPtr(ptr) {}
    ConstObjectPtr(const GameObject* object) : mPtr(object) {}

    const GameObject* get() const { return mPtr.get(); }
    const GameObject& operator*() const { return *mPtr; }
    const GameObject* operator->() const { return &*mPtr; }
    explicit operator bool() const { return static_cast<bool>(mPtr); }

private:
    ObjectPtr mPtr;
};

} // namespace core
