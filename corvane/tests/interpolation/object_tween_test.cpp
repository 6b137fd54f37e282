/*
 * Checks that linear tweens built from accessor functors move a game object's local position, one
 * position coordinate, its scale and its rotation. It also checks that a tween whose object has
 * been destroyed still runs to its end. The fixture sets Time::dt to 0.25 s, so each one-second
 * tween advances a quarter per update, and puts 1/60 back afterwards. The helper passes T{} as the
 * start, yet the expected values show the start is read through the getter at the first update.
 */
#include <corvane/application/time.h>
#include <corvane/interpolation/action_queue.h>
#include <corvane/interpolation/gettor_settor_action.h>
#include <corvane/space/game.h>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <memory>

namespace {

class ObjectTweenTest : public ::testing::Test {
protected:
    void SetUp() override { Time::dt = 0.25f; }
    void TearDown() override { Time::dt = 1.0f / 60.0f; }

    template <class T, class Get, class Set>
    static std::unique_ptr<interpolation::Action> tween(T end, Get get, Set set)
    {
        return std::make_unique<interpolation::GettorSettorInterpolationAction<T, interpolation::linear, Get, Set>>(
            T{}, end, get, set, 1.0f);
    }
    static void run(interpolation::Action& action, int updates)
    {
        for (int i = 0; i < updates; ++i)
            action.update();
    }

    space::Game game;
    // Declared after game because members are built in declaration order, and this reference needs
    // the game's main space to exist already.
    core::GameObject& object = game.main_space().add_object("mover");
};

TEST_F(ObjectTweenTest, AccessorsTweenTheObjectsLocalTransform)
{
    math::Transform& local = object.transform();
    local.position = glm::vec3(0.0f, 2.0f, 0.0f);
    local.scale = glm::vec3(1.0f);
    const core::ObjectPtr self = object.self();

    auto position =
        tween(glm::vec3(4.0f, 2.0f, 0.0f), interpolation::GetPosition{self}, interpolation::SetPosition{self});
    // Two quarter steps from (0, 2, 0) toward (4, 2, 0) reach half way: (2, 2, 0).
    run(*position, 2);
    EXPECT_EQ(local.position, glm::vec3(2.0f, 2.0f, 0.0f));

    auto height = tween(6.0f, interpolation::GetPositionCoord{self, 1}, interpolation::SetPositionCoord{self, 1});
    // Coordinate 1 is y: one quarter step from the current 2 toward 6 gives 3, and x and z are
    // left alone.
    run(*height, 1);
    EXPECT_EQ(local.position, glm::vec3(2.0f, 3.0f, 0.0f));

    auto scale = tween(glm::vec3(3.0f), interpolation::GetScale{self}, interpolation::SetScale{self});
    run(*scale, 4);
    EXPECT_EQ(local.scale, glm::vec3(3.0f));

    const glm::quat turned = glm::angleAxis(1.0f, glm::vec3(0.0f, 1.0f, 0.0f));
    auto rotation = tween(turned, interpolation::GetRotation{self}, interpolation::SetRotation{self});
    run(*rotation, 4);
    // q and -q are the same rotation, so the absolute dot product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(local.rotation, turned)), 1.0f, 1e-5f);
}

TEST_F(ObjectTweenTest, ATweenOfADestroyedObjectRunsOutHarmlessly)
{
    core::GameObject& doomed = game.main_space().add_object("doomed");
    const core::ObjectPtr handle = doomed.self();
    // The queue hangs on the surviving object, so it keeps running after the tween's own target is
    // destroyed.
    interpolation::ActionQueue& queue = object.add_action_queue();
    queue.add_action(
        tween(glm::vec3(8.0f), interpolation::GetPosition{handle}, interpolation::SetPosition{handle}).release());

    doomed.destroy();
    game.run_frame();
    ASSERT_FALSE(handle);
    int frames = 0;
    // update() returning true ends the tween; the bound of 10 frames fails the test if a tween on
    // an empty handle never finishes.
    while (!queue.update())
        ASSERT_LT(++frames, 10);
}

} // namespace
