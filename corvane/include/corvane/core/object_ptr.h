#pragma once

#include <corvane/export.h>

#include <cstdint>

namespace core {

class GameObject;

// A handle to a game object that tests false once the object is gone. Handles are
// slot/generation pairs into the engine's object registry, so they never dangle.
class CORVANE_API ObjectPtr {
public:
    ObjectPtr() = default;
    ObjectPtr(std::nullptr_t) {}
    ObjectPtr(const GameObject* object);

    // The object, or null when the handle is empty or the object was destroyed.
    GameObject* get() const;
    // Throws utils::null_dereference on an empty handle.
    GameObject& operator*() const;
    GameObject* operator->() const { return &**this; }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const ObjectPtr& a, const ObjectPtr& b)
    {
        return a.mSlot == b.mSlot && a.mGeneration == b.mGeneration;
    }
    friend bool operator==(const ObjectPtr& a, std::nullptr_t) { return !a; }

private:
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
