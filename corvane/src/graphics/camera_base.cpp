/*
 * Abstract camera base. update_focus places the focus point mFocusDistance ahead along the owner's
 * world forward direction and counts each update.
 */
#include <corvane/graphics/camera_base.h>

#include <corvane/core/game_object.h>
#include <corvane/property/property.h>

RTTI_DEFINE_ABSTRACT_TYPE(CameraBase, core::Component);

PROPERTY_REGISTER(CameraBase)
{
    property::add_property(CameraBase::PROPERTIES, "mFocusDistance", &CameraBase::mFocusDistance);
}

void CameraBase::update_focus()
{
    const math::Transform world = owner().world_transform();
    mFocus = world.position + world.forward() * mFocusDistance;
    ++mFocusUpdates;
}
