#pragma once

#include <corvane/collision/collider.h>

namespace collision {

// A sphere around the object's position plus offset; its radius grows with the largest
// axis of the object's world scale.
class CORVANE_API SphereCollider : public Collider {
    RTTI_DECLARE_TYPE(SphereCollider)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    float radius() const { return mRadius; }
    void set_radius(float radius) { mRadius = radius; }

    Shape world_shape() const override;

public: // properties, read and written by level data
    float mRadius = 0.5f;
};

} // namespace collision
