/*
 * Checks that each player state shows its look, setting the animation component's model and clip
 * to the keys built by look_model_key and look_animation_key. It also checks that states give back
 * the playback speed they found and that the stun leaves its loop setting as it was. The fixture
 * loads one player, adds a pickable box away from it, and runs 40 frames before each test. The
 * cases in the first test run in order, and each reach lambda starts from the state the previous
 * one left.
 */
#include "player_scene.h"

#include "player/attack_state.h"
#include "player/carrying_object_state.h"
#include "player/idle_state.h"
#include "player/pick_event.h"
#include "player/player_look.h"
#include "player/running_anim.h"
#include "player/stunned_state.h"
#include "player/working_state.h"

#include <corvane/collision/box_collider.h>
#include <corvane/event/event_handler.h>
#include <corvane/graphics/animation_comp.h>
#include <corvane/input/testing.h>

#include <functional>
#include <string>

namespace test {
namespace {

TEST(PlayerLookKeys, TheModelIsKipAtTheLookAndTheAnimationTheSameKeyWithFbx)
{
    for (const char* look : {"idle", "idle_carry", "walk", "run", "walk_carry", "attack", "knockback", "working"}) {
        // A look's model key is "Kip@" followed by the look, and its clip key is the same string
        // with ".FBX" appended.
        EXPECT_EQ(look_model_key(look), std::string("Kip@") + look);
        EXPECT_EQ(look_animation_key(look), std::string("Kip@") + look + ".FBX");
    }
}

class PlayerLooksTest : public PlayerScene {
protected:
    void SetUp() override
    {
        PlayerScene::SetUp();
        load("one_player.json");
        p = player("Player1");
        animation = p.object->get<AnimationComp>();
        // The box stands away from the player, so carrying is started by handling a PickEvent on
        // it directly rather than by the action key.
        box = &add_object(R"({"name": "Box", "transform": {"position": [0, 0.5, -30]},
            "components": [{"type": "PickAble"}, {"type": "RigidBody"}, {"type": "BoxCollider"}]})");
        run_frames(40);
    }

    PlayerParts p;
    AnimationComp* animation = nullptr;
    core::GameObject* box = nullptr;
};

TEST_F(PlayerLooksTest, EachStateShowsItsLookFromTheModelAndAnimationKeys)
{
    struct Case {
        const char* look;
        const rtti::Type* state;
        std::function<void()> reach;
        // Expected playback speed: 10 for the attack and 50 for every other look.
        float playback_speed;
    };
    const Case cases[] = {
        {"idle", &IdleState::TYPE, [] {}, 50.0f},
        {"walk", &RunningAnim::TYPE, [&] { input::testing::press_key(Key::W); run_frames(5); }, 50.0f},
        {"run", &RunningAnim::TYPE, [&] { input::testing::press_key(Key::G); run_frames(5); }, 50.0f},
        {"idle", &IdleState::TYPE,
         [&] {
             input::testing::release_key(Key::G);
             input::testing::release_key(Key::W);
             // Sixty frames let the player brake and return to IdleState.
             run_frames(60);
         },
         50.0f},
        {"idle_carry", &IdleState::TYPE,
         [&] {
             // Handled on the box as if the player's sensor had offered the pick.
             box->event_handler().handle(PickEvent(p.sensor));
             run_frames(2);
         },
         50.0f},
        {"walk_carry", &CarryingObjectState::TYPE, [&] { input::testing::press_key(Key::S); run_frames(5); }, 50.0f},
        {"idle", &IdleState::TYPE,
         [&] {
             input::testing::release_key(Key::S);
             p.sensor->drop();
             // Releasing the key and dropping the box take the player back to the plain idle look.
             run_frames(60);
         },
         50.0f},
        {"attack", &AttackState::TYPE, [&] { input::testing::tap_key(Key::RETURN); run_frames(2); }, 10.0f},
        {"knockback", &StunnedState::TYPE, [&] { p.machine->knockback(p.position(), 0.0f); run_frame(); }, 50.0f},
        {"working", &WorkingState::TYPE,
         [&] {
             // A hundred frames let the knockback stun end first.
             run_frames(100);
             // WorkingState is entered by changing the inner machine's state directly.
             p.free_movement->inner_machine().change_state(WorkingState::TYPE);
             run_frame();
         },
         50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.look) + " in " + c.state->name());
        c.reach();
        // While stunned, StunnedState is the outer state; otherwise the look comes from the inner
        // free-movement state.
        const rtti::Type& state = &p.outer_state() == &StunnedState::TYPE ? p.outer_state() : p.inner_state();
        ASSERT_EQ(&state, c.state) << state.name();
        ASSERT_TRUE(animation->model());
        ASSERT_TRUE(animation->get_anim());
        EXPECT_EQ(animation->model().key(), look_model_key(c.look));
        EXPECT_EQ(animation->get_anim().key(), look_animation_key(c.look));
        EXPECT_EQ(animation->playback_speed(), c.playback_speed);
    }
    EXPECT_TRUE(p.object->get<collision::BoxCollider>()->is_ghost()) << "working players pass through others";
}

TEST_F(PlayerLooksTest, StatesGiveBackThePlaybackSpeedTheyFoundAndTheStunItsLoop)
{
    // A speed of 1 is set before the stun, so a restored value can be told apart from the states'
    // own 50.
    animation->playback_speed() = 1.0f;
    p.machine->knockback(p.position(), 0.0f);
    // The stun plays its clip without looping; about 90 frames later the loop is back on.
    EXPECT_FALSE(animation->loop());
    run_frames(90);
    EXPECT_TRUE(animation->loop());
    EXPECT_EQ(animation->playback_speed(), 50.0f) << "back in IdleState, which plays at its own speed";
    // Leaving IdleState gives back the speed found before the stun, not the 50 that IdleState
    // plays at.
    p.free_movement->inner_machine().exit_current();
    EXPECT_EQ(animation->playback_speed(), 1.0f) << "the speed found before the stun";
}

} // namespace
} // namespace test
