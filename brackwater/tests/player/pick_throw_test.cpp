#include "player_scene.h"

#include "items/explosion.h"
#include "player/pick_able.h"
#include "player/pick_event.h"
#include "player/stunned_state.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/collision/box_collider.h>
#include <corvane/event/dispatcher.h>
#include <corvane/event/event_handler.h>
#include <corvane/input/testing.h>

#include <glm/geometric.hpp>

namespace test {
namespace {

// A box that players can carry, placed where the player's sensor touches it.
constexpr const char* BOX = R"({"name": "Box",
    "transform": {"position": [0, 0.5, 1.5], "scale": [1, 1, 1], "rotation": [1, 0, 0, 0]},
    "components": [{"type": "PickAble"}, {"type": "RigidBody"}, {"type": "BoxCollider"}]})";

class PickThrowTest : public PlayerScene {
protected:
    void SetUp() override
    {
        PlayerScene::SetUp();
        load("one_player.json");
        p = player("Player1");
        box = &add_object(BOX);
        run_frames(3);
    }

    void press_action()
    {
        input::testing::tap_key(Key::SPACE);
        run_frame();
    }
    bool box_is_carried_like_a_prop() const
    {
        return !box->get<phy::RigidBody>()->is_dynamic() && box->get<collision::BoxCollider>()->is_ghost();
    }

    PlayerParts p;
    core::GameObject* box = nullptr;
};

TEST_F(PickThrowTest, ActionPicksUpWhatTheSensorTouchesAndTheNextPressThrowsIt)
{
    press_action();
    ASSERT_TRUE(p.properties->carrying);
    EXPECT_EQ(p.sensor->carried_object(), box->self());
    EXPECT_TRUE(box_is_carried_like_a_prop());
    EXPECT_EQ(box->get<PickAble>()->holder, p.sensor);
    EXPECT_EQ(box->transform().position, p.position() + p.sensor->pickobj_offset_pos);
    const auto& sounds = p.sensor->owner().get<audio::SoundEmitter>()->history();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds.front().sound.key(), "PlayerPickup");

    run_frames(10);
    EXPECT_TRUE(p.properties->carrying) << "the pick's own press throws nothing";

    press_action();
    EXPECT_FALSE(p.properties->carrying);
    EXPECT_FALSE(p.sensor->carried_object());
    EXPECT_EQ(box->get<PickAble>()->holder, nullptr);
    EXPECT_FALSE(box_is_carried_like_a_prop());
    // The throw force in the player's axes (facing +z): up 4, forward 12; gravity has had one step.
    const glm::vec3 velocity = box->get<phy::RigidBody>()->velocity();
    EXPECT_NEAR(velocity.x, 0.0f, 1e-4f);
    EXPECT_NEAR(velocity.y, 4.0f - 9.81f * DT, 1e-3f);
    EXPECT_NEAR(velocity.z, 12.0f, 1e-4f);
}

TEST_F(PickThrowTest, AThrowTurnsWithThePlayerAndAddsItsVelocity)
{
    press_action();
    input::testing::press_key(Key::D); // turn toward -x and walk
    run_frames(60);
    const glm::vec3 player_velocity = p.body->velocity();
    ASSERT_NEAR(player_velocity.x, -8.0f, 1e-3f) << "carrying walks at the data's 0.8 of the speed";
    // The sensor places the object before the frame's physics moves the player on.
    const glm::vec3 placed_at = p.position() - player_velocity * DT + p.sensor->pickobj_offset_pos;
    EXPECT_LT(glm::length(box->transform().position - placed_at), 1e-4f) << "the offset does not turn";
    EXPECT_EQ(box->transform().rotation, p.object->transform().rotation);

    input::testing::tap_key(Key::SPACE);
    run_frame();
    const glm::vec3 velocity = box->get<phy::RigidBody>()->velocity();
    const glm::vec3 forward = p.object->transform().forward();
    EXPECT_NEAR(velocity.x, 12.0f * forward.x + p.body->velocity().x, 0.05f);
    EXPECT_NEAR(velocity.z, 12.0f * forward.z + p.body->velocity().z, 0.05f);
}

TEST_F(PickThrowTest, AnotherPlayerPressingActionAtTheCarriedObjectTakesIt)
{
    // The thief stands facing the owner, its sensor on the box the owner holds in front.
    input::testing::connect(0);
    run_frame();
    p.sensor->pickobj_offset_pos = glm::vec3(0.0f, 0.0f, 1.5f);
    press_action();
    ASSERT_TRUE(p.properties->carrying);
    core::GameObject& thief_object = add_object(R"({"name": "Player2", "archetype": "Player",
        "transform": {"position": [0, 1, 3.2], "scale": [1, 1, 1], "rotation": [0, 0, 1, 0]},
        "components": [{"type": "PlayerInput", "properties": {"Team": 1}}]})");
    const PlayerParts thief = player("Player2");
    ASSERT_EQ(thief.object, &thief_object);
    ASSERT_TRUE(thief.input->controller);
    run_frames(3);

    input::testing::tap_button(0, Button::A);
    run_frame();
    EXPECT_FALSE(p.properties->carrying);
    EXPECT_FALSE(p.sensor->carried_object());
    EXPECT_TRUE(thief.properties->carrying);
    EXPECT_EQ(thief.sensor->carried_object(), box->self());
    EXPECT_EQ(box->get<PickAble>()->holder, thief.sensor);
    EXPECT_TRUE(box_is_carried_like_a_prop());

    // The owner's action now touches nothing it can take back in the same frame as a throw.
    run_frames(5);
    EXPECT_TRUE(thief.properties->carrying);
}

TEST_F(PickThrowTest, AKnockbackDropsTheObjectInPlaceWithoutImpulse)
{
    press_action();
    p.body->velocity() = glm::vec3(3.0f, 0.0f, 3.0f);
    const glm::vec3 held_at = box->transform().position;
    p.machine->knockback(p.position() + glm::vec3(0.0f, 0.0f, -1.0f), 100.0f);
    EXPECT_FALSE(p.properties->carrying);
    EXPECT_EQ(box->get<phy::RigidBody>()->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(box->transform().position, held_at);
    EXPECT_FALSE(box_is_carried_like_a_prop());
}

TEST_F(PickThrowTest, AnExplosionInReachStunsAndTakesTheExplodingObjectOutOfTheHands)
{
    press_action();
    const glm::vec3 centre = p.object->world_transform().position;
    event::dispatcher::dispatch(Explosion(centre + glm::vec3(6.0f, 0.0f, 0.0f), 40.0f, 6.0f, box->self()));
    EXPECT_TRUE(p.properties->carrying) << "at the radius: out of reach";
    EXPECT_EQ(&p.outer_state(), &FreeMovementState::TYPE);

    event::dispatcher::dispatch(Explosion(centre + glm::vec3(5.9f, 0.0f, 0.0f), 40.0f, 6.0f, core::ObjectPtr()));
    EXPECT_TRUE(p.properties->carrying) << "another bomb's explosion leaves the carried object";
    EXPECT_EQ(&p.outer_state(), &StunnedState::TYPE);

    // Before any update (an explosion in reach also kills, and death drops the object).
    event::dispatcher::dispatch(Explosion(centre, 40.0f, 6.0f, box->self()));
    EXPECT_FALSE(p.properties->carrying);
    EXPECT_TRUE(p.sensor->thrown_this_frame);
    EXPECT_EQ(&p.outer_state(), &StunnedState::TYPE);
}

TEST_F(PickThrowTest, TheCarriedObjectsDestructionFreesTheHands)
{
    press_action();
    box->destroy();
    run_frame();
    EXPECT_FALSE(p.properties->carrying);
    EXPECT_FALSE(p.sensor->carried_object());
    EXPECT_EQ(p.sensor->carried_body, nullptr);
}

TEST_F(PickThrowTest, AMachineHandsItsProductToThePlayerItHoldsLocked)
{
    // The sensor asks can_act before it offers a pick; a machine hands the product to a
    // player whose acting it has switched off, and the product must reach its hands.
    p.properties->can_act = false;
    box->event_handler().handle(PickEvent(p.sensor));
    EXPECT_TRUE(p.properties->carrying);

    // The player's own press offers nothing while it may not act.
    box->event_handler().handle(PickEvent(p.sensor));
    p.sensor->drop();
    press_action();
    EXPECT_FALSE(p.properties->carrying);
}

} // namespace
} // namespace test
