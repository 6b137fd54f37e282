/*
 * Registers the sphere collider and its radius, and builds its sphere in world space from the
 * owner's transform.
 */
#include <corvane/collision/sphere_collider.h>

#include <corvane/core/game_object.h>
#include <corvane/property/property.h>

#include <glm/common.hpp>

const rtti::Type collision::SphereCollider::TYPE{"SphereCollider", rtti::Type::Tag<collision::SphereCollider>{},
                                                 &collision::Collider::TYPE};

PROPERTY_REGISTER(collision::SphereCollider)
{
    using collision::SphereCollider;
    property::add_base_class<SphereCollider, collision::Collider>(SphereCollider::PROPERTIES, "Collider");
    property::add_property(SphereCollider::PROPERTIES, "mRadius", &SphereCollider::mRadius);
}

namespace collision {

Shape SphereCollider::world_shape() const
{
    const math::Transform world = owner().world_transform();
    const glm::vec3 scale = glm::abs(world.scale);
    const float largest = glm::max(scale.x, glm::max(scale.y, scale.z));
    // The radius is scaled by the largest absolute scale axis, so a stretched sphere still covers
    // the object. For example, scale (1, -3, 2) with radius 0.5 gives 1.5. The offset is scaled
    // but not rotated.
    return Shape::sphere(world.position + mOffset * world.scale, glm::abs(mRadius) * largest);
}

} // namespace collision
