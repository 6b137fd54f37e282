#include <corvane/collision/box_collider.h>

#include <corvane/core/game_object.h>
#include <corvane/property/property.h>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

const rtti::Type collision::BoxCollider::TYPE{"BoxCollider", rtti::Type::Tag<collision::BoxCollider>{},
                                              &collision::Collider::TYPE};

PROPERTY_REGISTER(collision::BoxCollider)
{
    using collision::BoxCollider;
    property::add_base_class<BoxCollider, collision::Collider>(BoxCollider::PROPERTIES, "Collider");
    property::add_property(BoxCollider::PROPERTIES, "mSize", &BoxCollider::mSize);
    property::add_property(BoxCollider::PROPERTIES, "mOriented", &BoxCollider::mOriented);
}

namespace collision {

Shape BoxCollider::world_shape() const
{
    const math::Transform world = owner().world_transform();
    if (!mOriented)
        return Shape::box(world.position + mOffset * world.scale, glm::abs(mSize * world.scale) * 0.5f);
    // The offset turns with the object, as a point of the box would. A rotation that is no
    // rotation at all (a zero quaternion) leaves the box on the world axes.
    const float length = glm::length(world.rotation);
    const glm::mat3 axes = length > 0.0f ? glm::mat3_cast(world.rotation / length) : glm::mat3(1.0f);
    return Shape::oriented_box(world.position + axes * (mOffset * world.scale), glm::abs(mSize * world.scale) * 0.5f,
                               axes);
}

} // namespace collision
