/*
 * Registers Light's editable properties and keeps each light in its space's render space from
 * initialize until shutdown, through the mEntry membership.
 */
#include <corvane/graphics/light.h>

#include <corvane/graphics/render_space.h>
#include <corvane/property/property.h>
#include <corvane/space/space.h>

RTTI_DEFINE_TYPE(Light, core::Component);

PROPERTY_REGISTER(Light)
{
    property::add_property(Light::PROPERTIES, "mLightType", &Light::mLightType);
    property::add_property(Light::PROPERTIES, "mDiffuse", &Light::mDiffuse);
    property::add_property(Light::PROPERTIES, "mSpecular", &Light::mSpecular);
    property::add_property(Light::PROPERTIES, "mDirection", &Light::mDirection);
}

void Light::initialize()
{
    mEntry.join(space().render_space(), *this);
}

void Light::shutdown()
{
    mEntry.leave();
}
