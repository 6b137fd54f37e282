#pragma once

#include <corvane/core/object_ptr.h>

#include <string>
#include <vector>

namespace resource {
class IResource;
}

namespace core {
class GameObject;
}

namespace core::detail {

// How a chain of nested objects names one: by the archetype it was placed or spawned as, else
// by its name in quotes.
std::string chain_name(const GameObject* object);

// A chain of names joined by arrows, outermost first; a stretch that repeats one name, or one
// cycle of names, is told once with its count ("SelfMaterial (65 times)").
std::string chain_text(const std::vector<std::string>& names);

// An object in the making: being built, or started. What it spawns meanwhile is made inside
// it, and may spawn in turn; data that makes an object spawn its own kind as it starts (a
// crafting table whose recipe icons carry a crafting table) would nest until the stack runs
// out, so spawns nest to a bound. Scopes nest on the stack; the engine runs on one thread.
class MakingScope {
public:
    explicit MakingScope(const GameObject& object);
    ~MakingScope();
    MakingScope(const MakingScope&) = delete;
    MakingScope& operator=(const MakingScope&) = delete;

    // Notes a spawn of `archetype` inside the objects in the making; throws std::runtime_error
    // naming its file and the chain of objects that led here when it would nest past the bound.
    static void note_spawn(const resource::IResource& archetype);

private:
    MakingScope* mOuter;
    ObjectPtr mObject; // a handle: a failed start may leave with its space
};

} // namespace core::detail
