/*
 * Registers Renderable's abstract runtime type and its visibility and colour properties, which
 * subtypes include as their base.
 */
#include <corvane/graphics/renderable.h>

#include <corvane/property/property.h>

RTTI_DEFINE_ABSTRACT_TYPE(Renderable, core::Component);

PROPERTY_REGISTER(Renderable)
{
    property::add_property(Renderable::PROPERTIES, "mVisible", &Renderable::mVisible);
    property::add_property(Renderable::PROPERTIES, "mColor", &Renderable::mColor);
}
