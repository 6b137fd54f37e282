#pragma once

#include <corvane/core/component.h>
#include <corvane/property/property_vector.h>

#include <glm/vec3.hpp>

namespace phy {

// Makes its object move: the physics world integrates a dynamic body's velocity (with
// gravity times the gravity scale, up to a speed far beyond any play), moves the object and
// pushes it out of solid colliders.
// A static body keeps still whatever its velocity, and a disabled one is left alone. The
// body's shape is the non-ghost colliders of its own object.
class CORVANE_API RigidBody : public core::Component {
    RTTI_DECLARE_TYPE(RigidBody)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // World units per second; written freely by the game.
    glm::vec3& velocity() { return mVelocity; }
    const glm::vec3& velocity() const { return mVelocity; }
    void set_velocity(const glm::vec3& velocity) { mVelocity = velocity; }

    // How strongly gravity pulls this body (1: fully, 0: not at all).
    float& gravity_scale() { return mGravityScale; }
    float gravity_scale() const { return mGravityScale; }
    void set_gravity_scale(float scale) { mGravityScale = scale; }

    // True (1): dynamic, it moves, falls and is pushed; false (0): static.
    void set_dynamic_state(bool dynamic) { mDynamic = dynamic; }
    bool is_dynamic() const { return mDynamic; }

public: // properties, read and written by level data
    // The velocity and the three floats after it form one block: zeroing all of it leaves
    // a body that neither falls, nor slows, nor gives way to other bodies.
    glm::vec3 mVelocity{0.0f};
    float mGravityScale = 1.0f;
    // Friction against what the body stands on: its sliding speed drops by
    // mFriction x |gravity| per second (so a thrown object comes to rest).
    float mFriction = 0.5f;
    // Shares out pushes and speeds when two dynamic bodies meet; 0 or less: immovable by
    // other bodies.
    float mMass = 1.0f;
    bool mDynamic = true;
};

} // namespace phy
