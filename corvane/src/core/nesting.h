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

// A chain of names joined by arrows, outermost first; a stretch that repeats one name, or one
// cycle of names, is told once with its count ("SelfMaterial (65 times)").
std::string chain_text(const std::vector<std::string>& names);

// Work that nests on the call stack, one object a level: objects started inside the starts of
// others, events delivered inside deliveries. Data can make either nest until the stack runs
// out, so each is bounded, and a refusal names the objects on the way. The engine runs on one
// thread.
class Nesting {
public:
    // One level, for `object` (null: work of no object).
    class Scope {
    public:
        Scope(Nesting& nesting, const GameObject* object);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        friend class Nesting;
        Nesting& mNesting;
        const Scope* mOuter;
        ObjectPtr mObject; // a handle: the work may destroy its object
        bool mOwned;       // false for work of no object
    };

    int depth() const { return mDepth; }
    // The objects of the levels, outermost first, each named by `name`; one gone meanwhile is
    // "(gone)", a level of no object "(no object)".
    std::vector<std::string> names(std::string (*name)(const GameObject&)) const;

private:
    const Scope* mInnermost = nullptr;
    int mDepth = 0;
};

// An object in the making: being built, or started. What it spawns meanwhile is made inside
// it, and may spawn in turn; data that makes an object spawn its own kind as it starts (a
// crafting table whose recipe icons carry a crafting table) would nest without end, so spawns
// nest to a bound.
class MakingScope {
public:
    explicit MakingScope(const GameObject& object);

    // Notes a spawn of `archetype` inside the objects in the making; throws std::runtime_error
    // naming its file and the chain of objects that led here when it would nest past the bound.
    static void note_spawn(const resource::IResource& archetype);

private:
    Nesting::Scope mScope;
};

} // namespace core::detail
