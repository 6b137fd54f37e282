/*
 * Each update sets the owner's world rotation to the first camera's world rotation composed with
 * the owner's rotation captured at initialize. The rest of the world transform is left as it was,
 * and with no camera the update does nothing.
 */
#include "flow/scenery/face_to_camera.h"

#include <corvane/core/game_object.h>
#include <corvane/graphics/camera.h>
#include <corvane/graphics/render_space.h>
#include <corvane/space/space.h>

RTTI_DEFINE_TYPE(FaceToCamera, core::Component);
PROPERTY_REGISTER(FaceToCamera) {}

void FaceToCamera::initialize()
{
    initial_rotation = owner().world_transform().rotation;
}

void FaceToCamera::update()
{
    const Camera* camera = space().render_space().get_first_camera();
    if (!camera)
        return;
    math::Transform world = owner().world_transform();
    world.rotation = camera->owner().world_transform().rotation * initial_rotation;
    owner().set_world_transform(world);
}
