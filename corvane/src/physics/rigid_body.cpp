/*
 * Gives phy::RigidBody its runtime type record, named "RigidBody" and derived from
 * core::Component's type. It also adds five of its fields to RigidBody::PROPERTIES under their
 * member names, so the property code can read, write and edit them.
 */
#include <corvane/physics/rigid_body.h>

#include <corvane/property/property.h>

const rtti::Type phy::RigidBody::TYPE{"RigidBody", rtti::Type::Tag<phy::RigidBody>{}, &core::Component::TYPE};

PROPERTY_REGISTER(phy::RigidBody)
{
    using phy::RigidBody;
    property::add_property(RigidBody::PROPERTIES, "mVelocity", &RigidBody::mVelocity);
    property::add_property(RigidBody::PROPERTIES, "mGravityScale", &RigidBody::mGravityScale);
    property::add_property(RigidBody::PROPERTIES, "mFriction", &RigidBody::mFriction);
    property::add_property(RigidBody::PROPERTIES, "mMass", &RigidBody::mMass);
    property::add_property(RigidBody::PROPERTIES, "mDynamic", &RigidBody::mDynamic);
}
