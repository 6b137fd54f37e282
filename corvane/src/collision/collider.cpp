/*
 * Registers the Collider base type and its properties, and gives colliders their shared behaviour:
 * copying settings, marking readiness, bounding the world shape and numbering ids.
 */
#include <corvane/collision/collider.h>

#include <corvane/core/game_object.h>
#include <corvane/property/property.h>

#include <atomic>

const rtti::Type collision::Collider::TYPE{"Collider", typeid(collision::Collider), &core::Component::TYPE};

PROPERTY_REGISTER(collision::Collider)
{
    using collision::Collider;
    property::add_property(Collider::PROPERTIES, "mGhost", &Collider::mGhost);
    property::add_property(Collider::PROPERTIES, "mCollisionGroup", &Collider::mCollisionGroup);
    property::add_property(Collider::PROPERTIES, "mOffset", &Collider::mOffset);
}

namespace collision {

// Only the three settings are copied, and mReady is not, so a copy must be initialized again.
Collider::Collider(const Collider& other)
    : core::Component(other), mGhost(other.mGhost), mCollisionGroup(other.mCollisionGroup), mOffset(other.mOffset)
{
}

void Collider::initialize()
{
    mReady = true;
}

AABB Collider::world_bounds() const
{
    const Shape shape = world_shape();
    return AABB::from_corners(shape.centre - shape.half_extents, shape.centre + shape.half_extents);
}

std::uint64_t Collider::next_id()
{
    // Atomic, so ids stay unique across threads. The first id handed out is 1, so zero is never
    // one.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

} // namespace collision
