/*
 * Records a contact between two colliders from the first one's side. The other object is reached
 * through the other collider's owner.
 */
#include <corvane/collision/collision_event.h>

#include <corvane/collision/collider.h>
#include <corvane/core/game_object.h>

namespace collision {

CollisionEvent::CollisionEvent(Collider& own, Collider& other, const Contact& contact)
    : mOwnCollider(&own), mOtherCollider(&other), mContact(contact)
{
}

core::ObjectPtr CollisionEvent::other_object() const
{
    return mOtherCollider->owner().self();
}

} // namespace collision
