/*
 * Registers Camera's editable properties on top of CameraBase's and keeps the camera in its
 * space's render space while it lives. initialize computes the focus point before joining, and
 * shutdown leaves.
 */
#include <corvane/graphics/camera.h>

#include <corvane/graphics/render_space.h>
#include <corvane/property/property.h>
#include <corvane/space/space.h>

RTTI_DEFINE_TYPE(Camera, CameraBase);

PROPERTY_REGISTER(Camera)
{
    property::add_base_class<Camera, CameraBase>(Camera::PROPERTIES, "CameraBase");
    property::add_property(Camera::PROPERTIES, "mFieldOfView", &Camera::mFieldOfView);
    property::add_property(Camera::PROPERTIES, "mNearPlane", &Camera::mNearPlane);
    property::add_property(Camera::PROPERTIES, "mFarPlane", &Camera::mFarPlane);
}

void Camera::initialize()
{
    update_focus();
    mEntry.join(space().render_space(), *this);
}

void Camera::shutdown()
{
    mEntry.leave();
}
