#pragma once

#include <corvane/collision/collider.h>

namespace collision {

// A box of mSize (in the object's scaled units) around the object's position plus offset.
// It stays aligned with the world axes unless it is oriented: an oriented box turns with its
// object's world rotation (a wall that faces its target), in the overlap tests and in the
// physics alike.
class CORVANE_API BoxCollider : public Collider {
    RTTI_DECLARE_TYPE(BoxCollider)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    const glm::vec3& size() const { return mSize; }
    void set_size(const glm::vec3& size) { mSize = size; }
    bool is_oriented() const { return mOriented; }
    void set_oriented(bool oriented) { mOriented = oriented; }

    Shape world_shape() const override;

public: // properties, read and written by level data
    glm::vec3 mSize{1.0f};
    // Off by default, so boxes of objects that turn keep covering the same world-aligned space.
    bool mOriented = false;
};

} // namespace collision
