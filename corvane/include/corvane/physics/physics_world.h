#pragma once

#include <corvane/collision/contact.h>
#include <corvane/core/object_ptr.h>
#include <corvane/export.h>

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <utility>

namespace space {
class Space;
}
namespace collision {
class Collider;
}

namespace phy {

// The physics and collision state of one space.
//
// step moves the dynamic rigid bodies and pushes them out of solid colliders;
// dispatch_collision_events compares this frame's overlaps with last frame's and sends
// collision events to the object of each collider involved (children report on their own
// object), first side first: CollisionStarted in the first frame of an overlap, then
// CollisionPersisted in every frame of it, the first included (so "every frame while
// touching" needs only Persisted). Overlaps are measured from the current world transforms,
// so objects moved by code are seen as well.
//
// A contact ends (CollisionEnded to both sides) when the colliders part, or when one side
// stops taking part while both objects still exist: its collider was disabled, or its object
// was marked for destruction (so a destroyed object's contacts end in the frame of its
// destroy call, while handlers can still reach it). A contact whose object is already gone
// (cleared with its space) ends silently.
class CORVANE_API PhysicsWorld {
public:
    explicit PhysicsWorld(space::Space& space);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // World units per second squared.
    const glm::vec3& gravity() const { return mGravity; }
    void set_gravity(const glm::vec3& gravity) { mGravity = gravity; }

    void step(float dt);
    void dispatch_collision_events();

    // Forgets every contact without raising events (the space was emptied).
    void clear();

private:
    // A contact between two colliders, kept from one dispatch to the next.
    struct ContactRecord {
        core::ObjectPtr first_object;
        core::ObjectPtr second_object;
        collision::Collider* first = nullptr;
        collision::Collider* second = nullptr;
        collision::Contact contact; // normal from first towards second
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    space::Space* mSpace;
    glm::vec3 mGravity{0.0f, -9.81f, 0.0f};
    std::map<PairKey, ContactRecord> mContacts;
};

} // namespace phy
