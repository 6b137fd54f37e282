#pragma once

#include <corvane/collision/aabb.h>
#include <corvane/collision/collision_group_handle.h>
#include <corvane/collision/shape.h>
#include <corvane/core/component.h>
#include <corvane/core/game_object.h>
#include <corvane/property/property_vector.h>

#include <cstdint>

namespace collision {

// A shape on a game object that raises collision events and, unless it is a ghost, pushes
// rigid bodies. The shape follows the object's world position and scale; rotation is applied
// only to boxes that ask for it (see BoxCollider), others stay axis-aligned.
//
// A collider takes part from its initialize on, while it is enabled and its object is not
// being destroyed. Colliders of one object and its descendants never meet each other.
class CORVANE_API Collider : public core::Component {
    RTTI_DECLARE_TYPE(Collider)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    Collider() = default;
    // A copy is a collider of its own: it has a new id and waits for its own initialize.
    Collider(const Collider& other);
    Collider& operator=(const Collider&) = delete;

    void initialize() override;

    // Ghosts report overlaps but push nothing and are pushed by nothing.
    bool is_ghost() const { return mGhost; }
    void set_ghost(bool ghost) { mGhost = ghost; }
    CollisionGroupHandle collision_group() const { return mCollisionGroup; }
    void set_collision_group(CollisionGroupHandle group) { mCollisionGroup = group; }
    // Offset of the shape's centre from the object's position, in the object's scaled units.
    const glm::vec3& offset() const { return mOffset; }
    void set_offset(const glm::vec3& offset) { mOffset = offset; }

    // True while the collider takes part in physics and collision events.
    bool is_active() const { return mReady && is_enabled() && !owner().is_destroying(); }
    // The world shape and its bounds, from the object's current world transform.
    virtual Shape world_shape() const = 0;
    AABB world_bounds() const;
    // Unique for the process, so a contact is never mistaken for another collider's.
    std::uint64_t id() const { return mId; }

public: // properties, read and written by level data
    bool mGhost = false;
    CollisionGroupHandle mCollisionGroup;
    glm::vec3 mOffset{0.0f};

private:
    std::uint64_t mId = next_id();
    bool mReady = false;

    static std::uint64_t next_id();
};

} // namespace collision
