#pragma once

#include <corvane/collision/collider.h>

namespace collision {

// A box of mSize (in the object's scaled units) around the object's position plus offset.
class CORVANE_API BoxCollider : public Collider {
    RTTI_DECLARE_TYPE(BoxCollider)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    const glm::vec3& size() const { return mSize; }
    void set_size(const glm::vec3& size) { mSize = size; }

    Shape world_shape() const override;

public: // properties, read and written by level data
    glm::vec3 mSize{1.0f};
};

} // namespace collision
