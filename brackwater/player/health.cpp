/*
 * Registers Health's four fields as serializable properties under their member names; the type is
 * defined abstract, so nothing creates it.
 */
#include "player/health.h"

RTTI_DEFINE_ABSTRACT_TYPE(Health, core::Component);
PROPERTY_REGISTER(Health)
{
    property::add_property(Health::PROPERTIES, "mHealthpoints", &Health::mHealthpoints);
    property::add_property(Health::PROPERTIES, "mYKnockImpulse", &Health::mYKnockImpulse);
    property::add_property(Health::PROPERTIES, "mHitColor", &Health::mHitColor);
    property::add_property(Health::PROPERTIES, "mHitTime", &Health::mHitTime);
}
