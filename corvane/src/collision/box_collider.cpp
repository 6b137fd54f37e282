#include <corvane/collision/box_collider.h>

#include <corvane/core/game_object.h>
#include <corvane/property/property.h>

#include <glm/common.hpp>

const rtti::Type collision::BoxCollider::TYPE{"BoxCollider", rtti::Type::Tag<collision::BoxCollider>{},
                                              &collision::Collider::TYPE};

PROPERTY_REGISTER(collision::BoxCollider)
{
    using collision::BoxCollider;
    property::add_base_class<BoxCollider, collision::Collider>(BoxCollider::PROPERTIES, "Collider");
    property::add_property(BoxCollider::PROPERTIES, "mSize", &BoxCollider::mSize);
}

namespace collision {

Shape BoxCollider::world_shape() const
{
    const math::Transform world = owner().world_transform();
    return Shape::box(world.position + mOffset * world.scale, glm::abs(mSize * world.scale) * 0.5f);
}

} // namespace collision
