#pragma once

#include <string>

namespace resource {
class IResource;
}

namespace space::detail {

// A stretch of work in which an object just spawned may go on to spawn more: an event's
// delivery to an object, and a spawn's building and start. A handler that spawns and hands its
// event on to what it spawned (or a spawned object that spawns as it starts) nests spawns one
// scope deeper each time; without a bound, data that makes an object spawn its own kind loops
// until the stack runs out. Scopes nest on the stack; the engine runs on one thread.
class SpawnScope {
public:
    SpawnScope();
    ~SpawnScope();
    SpawnScope(const SpawnScope&) = delete;
    SpawnScope& operator=(const SpawnScope&) = delete;

    // Notes a spawn of `archetype` (which outlives the scopes) in the scope running now; throws
    // std::runtime_error naming its file and the chain of archetypes that led here when spawns
    // would nest deeper than the bound.
    static void note_spawn(const resource::IResource& archetype);

private:
    SpawnScope* mOuter;
    // The last archetype spawned in this scope: spawns one after the other share a level.
    const std::string* mSpawned = nullptr;
};

} // namespace space::detail
