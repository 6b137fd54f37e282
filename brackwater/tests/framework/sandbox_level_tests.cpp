/*
 * Loads the data folder's manifest, puts the "Sandbox" level into the main space and checks the
 * named objects, the camera, and how an archetype and the level combine on one object. The game
 * sits in its own block so it is destroyed before the resources are cleared.
 */
#include "framework/resource_lookup.h"

#include <corvane/core/game_object.h>
#include <corvane/graphics/camera.h>
#include <corvane/graphics/render_space.h>
#include <corvane/graphics/textured_model.h>
#include <corvane/physics/rigid_body.h>
#include <corvane/resource/manager.h>
#include <corvane/space/game.h>
#include <corvane/space/space.h>

#include <gtest/gtest.h>

namespace {

// The sandbox of the data folder is the level the program runs headless in its smoke test.
TEST(SandboxLevel, LoadsItsObjectsFromTheDataFolder)
{
    resource::manager::load_manifest(MARROWICK_DATA_DIR);
    {
        space::Game game;
        space::Space& space = game.main_space();
        const auto level = resource::manager::get<space::Level>("Sandbox");
        ASSERT_TRUE(level);
        // The level is loaded first and its objects initialized afterwards, with the game passed
        // in.
        space.load_level_uninitialized(level);
        space.initialize(game);

        for (const char* name : {"Camera", "Light", "Ground", "Crate1", "Crate2", "Speaker"})
            EXPECT_TRUE(space.find_object(name)) << name;
        EXPECT_NE(space.render_space().get_first_camera(), nullptr);

        const core::ObjectPtr crate = space.find_object("Crate2");
        ASSERT_TRUE(crate);
        const TexturedModel* look = crate->get<TexturedModel>();
        ASSERT_NE(look, nullptr) << "the archetype's components come with it";
        EXPECT_EQ(look->model().key(), "Cube");
        // The level gives a transform that replaces the archetype's, while the archetype still
        // supplies components such as the model.
        EXPECT_EQ(crate->transform().position, glm::vec3(2.0f, 5.0f, 1.0f)) << "the level's transform replaces the archetype's";
        EXPECT_FALSE(space.find_object("Ground")->get<phy::RigidBody>()->is_dynamic());
    }
    // Runs after the game's block has closed, so no object still refers to a resource.
    resource::manager::clear();
}

} // namespace
