#pragma once

#include <corvane/collision/contact.h>
#include <corvane/core/object_ptr.h>
#include <corvane/event/event.h>

namespace collision {

class Collider;

// What the physics world sends to the object of each collider of an overlapping pair, on
// that object's own event handler. "Other" is the collider on the far side.
class CORVANE_API CollisionEvent : public event::Event {
public:
    CollisionEvent(Collider& own, Collider& other, const Contact& contact);

    // The other collider's object; it exists for the whole delivery.
    core::ObjectPtr other_object() const;
    Collider* other_collider() const { return mOtherCollider; }
    // The receiving side's own collider (an object may carry several).
    Collider* own_collider() const { return mOwnCollider; }
    // Its normal points from the receiving collider towards the other one.
    const Contact& contact() const { return mContact; }

private:
    Collider* mOwnCollider;
    Collider* mOtherCollider;
    Contact mContact;
};

// The first frame two colliders overlap.
class CORVANE_API CollisionStarted : public CollisionEvent {
public:
    using CollisionEvent::CollisionEvent;
};

// Every frame while they overlap, the first included (after CollisionStarted).
class CORVANE_API CollisionPersisted : public CollisionEvent {
public:
    using CollisionEvent::CollisionEvent;
};

// The first frame they no longer do, or one of them stopped taking part (disabled, a
// destroyed object); carries the last contact.
class CORVANE_API CollisionEnded : public CollisionEvent {
public:
    using CollisionEvent::CollisionEvent;
};

} // namespace collision
