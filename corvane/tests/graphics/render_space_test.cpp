/*
 * Tests how a space's render space tracks cameras and lights. Components attached through add_with
 * join the render space only when their object is initialised. They leave after their object is
 * destroyed and a frame has run. get_first_camera returns the earliest initialised camera still
 * present, and each space the game creates has its own render space. The last test checks that a
 * camera's focus is computed from its transform at initialise, and afterwards only when
 * update_focus is called.
 */
#include "graphics_fixture.h"

#include <corvane/graphics/camera.h>
#include <corvane/graphics/light.h>
#include <corvane/graphics/render_space.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

namespace {

using RenderSpaceTest = test::GraphicsTest;

// Adds an object to the space and attaches one component of the given type. The object is not
// initialised, so the component has not yet joined the render space.
core::GameObject& add_with(space::Space& space, const char* name, const rtti::Type& type)
{
    core::GameObject& object = space.add_object(name);
    object.add(type);
    return object;
}

TEST_F(RenderSpaceTest, FirstCameraIsTheFirstInitialisedThatIsStillThere)
{
    graphics::RenderSpace& render = space.render_space();
    EXPECT_EQ(render.get_first_camera(), nullptr);

    core::GameObject& late = add_with(space, "Late", Camera::TYPE);
    core::GameObject& early = add_with(space, "Early", Camera::TYPE);
    EXPECT_EQ(render.get_first_camera(), nullptr) << "cameras join at initialize";
    // Early is initialised first although it was added second, so initialise order, not add order,
    // decides the first camera.
    early.initialize();
    late.initialize();
    EXPECT_EQ(render.get_first_camera(), early.get<Camera>());
    EXPECT_EQ(render.cameras().size(), 2u);

    early.destroy();
    // The destroyed object's camera is only dropped once a frame runs.
    game.run_frame();
    EXPECT_EQ(render.get_first_camera(), late.get<Camera>());

    // Another space draws with its own cameras.
    space::Space& other = game.create_space("Pause");
    EXPECT_EQ(other.render_space().get_first_camera(), nullptr);
    EXPECT_EQ(&other.render_space().space(), &other);
}

TEST_F(RenderSpaceTest, LightsJoinAtInitializeAndLeaveWithTheirObject)
{
    core::GameObject& sun = add_with(space, "Light", Light::TYPE);
    core::GameObject& shadow = add_with(space, "LightShadow", Light::TYPE);
    sun.initialize();
    shadow.initialize();
    Light* light = sun.get_derived_from<Light>();
    // Lights are listed in the order their objects were initialised.
    EXPECT_EQ(space.render_space().lights(), (std::vector<Light*>{light, shadow.get<Light>()}));
    EXPECT_EQ(light->get_light_type(), Light::DIRECTIONAL);

    light->diffuse() = glm::vec3(1.0f, 0.5f, 0.0f);
    glm::vec3* specular = &light->specular(); // tweens hold such pointers
    *specular = glm::vec3(0.25f);
    EXPECT_EQ(light->diffuse(), glm::vec3(1.0f, 0.5f, 0.0f));
    EXPECT_EQ(light->specular(), glm::vec3(0.25f));

    shadow.destroy();
    game.run_frame();
    EXPECT_EQ(space.render_space().lights(), std::vector<Light*>{light});
}

TEST_F(RenderSpaceTest, CopiedCameraWaitsForItsOwnInitialize)
{
    core::GameObject& object = add_with(space, "Camera", Camera::TYPE);
    object.initialize();
    // Copying a registered camera must not register the copy; only its own initialise would.
    const Camera copy(*object.get<Camera>());
    EXPECT_EQ(space.render_space().cameras().size(), 1u);
}

TEST_F(RenderSpaceTest, FocusLiesAheadOfTheCameraAfterItMoves)
{
    core::GameObject& object = add_with(space, "Camera", Camera::TYPE);
    auto* camera = object.get<Camera>();
    camera->focus_distance() = 10.0f;
    object.transform().position = glm::vec3(0.0f, 0.0f, 10.0f);
    object.transform().rotation = glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
    object.initialize();
    // From (0,0,10) with a focus distance of 10, the focus lies 10 units along the view direction:
    // (0,0,10) + 10·(0,0,-1) is the origin.
    EXPECT_NEAR(glm::length(camera->focus() - glm::vec3(0.0f)), 0.0f, 1e-5f) << "turned round, looking down -Z at the origin";

    // Turned a quarter the other way about Y, the camera looks down -X; the focus only follows on request.
    object.transform().rotation = glm::angleAxis(-glm::half_pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(glm::length(camera->focus() - glm::vec3(0.0f)), 0.0f, 1e-5f);
    // focus_updates counts recomputations, so the explicit call is seen to add exactly one.
    const std::uint64_t updates = camera->focus_updates();
    camera->update_focus();
    EXPECT_EQ(camera->focus_updates(), updates + 1);
    // Looking down -X from (0,0,10), the focus is (0,0,10) + 10·(-1,0,0) = (-10,0,10).
    EXPECT_NEAR(glm::length(camera->focus() - glm::vec3(-10.0f, 0.0f, 10.0f)), 0.0f, 1e-4f);
}

} // namespace
