/*
 * Loads whole levels by key and checks which component types they hold and how the scenery behaves
 * once they run. The Quarry must carry every scenery type, raise no error boxes over fifteen
 * seconds, keep its play camera first and give no scenery object a box collider. The Sandbox must
 * carry the debug types, and the Meadow neither set. The fixture replaces the demo log's sink with
 * one that drops each line. load_level loads and then initializes against the fixture's game, and
 * component_types gathers type names over all objects.
 */
#include "scenery_scene.h"

#include "flow/demo_log.h"

#include "flow/scenery/arrow_logic.h"
#include "flow/scenery/face_to_camera.h"
#include "flow/scenery/flag_cloth.h"
#include "flow/scenery/follow_path.h"

#include <corvane/collision/box_collider.h>
#include <corvane/graphics/animation_comp.h>
#include <corvane/graphics/camera.h>
#include <corvane/graphics/render_space.h>
#include <corvane/resource/manager.h>

#include <glm/geometric.hpp>

#include <set>
#include <string>

namespace test {
namespace {

class SceneryLevelsTest : public SceneryScene {
protected:
    // The demo log's lines would only clutter the test output.
    void prepare_globals() override { DemoLog::set_sink([](const std::string&) {}); }
    // The scene comes down first, so anything logged during its teardown still reaches the silent
    // sink; only then is the empty sink set back.
    void TearDown() override
    {
        SceneryScene::TearDown();
        DemoLog::set_sink({});
    }
    // The level is loaded uninitialized and then initialized as a separate step against *game, so
    // initialize sees the whole level already in the space.
    void load_level(const char* key)
    {
        space().load_level_uninitialized(resource::manager::get<space::Level>(key));
        space().initialize(*game);
    }
    // The result is a set, so it says which component types appear anywhere in the space, not how
    // often.
    std::set<std::string> component_types() const
    {
        std::set<std::string> types;
        for (const auto& object : space().objects())
            for (const auto& component : object->components())
                types.insert(component->type().name());
        return types;
    }
};

// Names are compared as exact strings against type().name(), so the lowercase "colorchange" must
// stay as written.
const std::set<std::string> SCENERY = {"FollowPath", "RotateAround", "FaceToCamera", "FlagCloth",
                                       "RandomTexture", "colorchange", "RandomSoundPlayer", "ArrowLogic"};
const std::set<std::string> DEBUG = {"DummyController", "DummyHackedPlayerController", "OssarinTestComponent"};

// Returns true only if each wanted name is present; an empty wanted set gives true.
bool holds_all(const std::set<std::string>& types, const std::set<std::string>& wanted)
{
    for (const std::string& type : wanted)
        if (!types.count(type))
            return false;
    return true;
}

TEST_F(SceneryLevelsTest, TheQuarryDressesItsSurroundingsWithoutTouchingThePlay)
{
    load_level("Quarry");
    EXPECT_TRUE(holds_all(component_types(), SCENERY));
    const core::GameObject& flag = object("Flag");
    EXPECT_EQ(flag.get<FlagCloth>()->pinned_count(), 8u);

    run_seconds(15.0f);
    // gtest evaluates the streamed message only on failure, so front() is read only when at least
    // one box exists.
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().text;
    EXPECT_EQ(space().render_space().get_first_camera()->owner().name(), "Camera") << "the play camera stays first";
    // The bound works out to -70 + 20 = -50; Ship 2 below mirrors it at 70 - 20 = 50.
    EXPECT_GT(object("Ship 1").transform().position.x, -70.0f + 5.0f * 4.0f) << "sailing since the path ended";
    EXPECT_LT(object("Ship 2").transform().position.x, 70.0f - 5.0f * 4.0f);
    EXPECT_EQ(object("Parrot").parent(), nullptr);
    EXPECT_EQ(component<ArrowLogic>("Gull").trail.size(), 6u);
    const glm::quat view = object("Camera").world_transform().rotation;
    // A rotation and its negation are the same turn, so the absolute dot product near 1 means
    // Cloud2 faces the way the camera does.
    EXPECT_GT(std::abs(glm::dot(object("Cloud2").world_transform().rotation, view)), 0.9999f);

    // Nothing of the scenery stands in a player's way.
    for (const auto& object : space().objects()) {
        // An object counts as scenery if any of its components has a scenery type or its name is
        // one of the listed scenery objects.
        bool scenery = false;
        for (const auto& component : object->components())
            scenery = scenery || SCENERY.count(component->type().name()) > 0;
        for (const char* name : {"Ship 1", "Ship 2", "Lookout", "Rock", "Pine", "Flagpole", "Parrot", "Arrow"})
            scenery = scenery || object->name() == name;
        if (scenery) {
            EXPECT_EQ(object->get<collision::BoxCollider>(), nullptr) << object->name();
        }
    }
}

TEST_F(SceneryLevelsTest, TheSandboxHoldsTheDebugComponentsAndTheDemoArenaNone)
{
    load_level("Sandbox");
    EXPECT_TRUE(holds_all(component_types(), DEBUG));
    run_frames(60);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(component<AnimationComp>("PlayerCopy").get_anim().key(), "Kip@walk.FBX");

    // A fresh game before the Meadow loads, so nothing of the Sandbox carries into the second
    // check.
    game = std::make_unique<space::Game>();
    load_level("Meadow");
    // Each type in the Meadow must be in neither set; the streamed type names the offender.
    for (const std::string& type : component_types())
        EXPECT_FALSE(SCENERY.count(type) || DEBUG.count(type)) << type;
}

} // namespace
} // namespace test
