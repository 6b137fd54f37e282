/*
 * Checks the working state, entered here straight through the inner machine of free movement.
 * While the player works, it cannot move or act, it is invulnerable, its box collider is a ghost,
 * and a held stick leaves it still. A tap of Enter sends it back to idle within the frame of the
 * press, and so does a MaterialTransformed event whose machine holds this player's properties.
 * Each test starts from the one-player scene.
 */
#include "player_scene.h"

#include "materials/material_transformed.h"
#include "materials/transformer_sm.h"
#include "player/idle_state.h"
#include "player/working_state.h"

#include <corvane/collision/box_collider.h>
#include <corvane/event/dispatcher.h>
#include <corvane/input/testing.h>

namespace test {
namespace {

class WorkingStateTest : public OnePlayerScene {
protected:
    // Switches the inner machine directly, so the tests need no play to reach the work.
    void start_working() { p.free_movement->inner_machine().change_state(WorkingState::TYPE); }
    // States are told apart by the address of their TYPE object.
    bool working() const { return &p.inner_state() == &WorkingState::TYPE; }
};

TEST_F(WorkingStateTest, AWorkingPlayerIsLockedInvulnerableAndPassesThroughOthers)
{
    start_working();
    EXPECT_FALSE(p.properties->can_move);
    EXPECT_FALSE(p.properties->can_act);
    EXPECT_TRUE(p.properties->invulnerable);
    EXPECT_TRUE(p.object->get<collision::BoxCollider>()->is_ghost());
    // W stays held for 30 frames; the velocity along z must still be zero afterwards.
    input::testing::press_key(Key::W);
    run_frames(30);
    EXPECT_EQ(p.body->velocity().z, 0.0f) << "the stick does not move a working player";
    EXPECT_TRUE(working());
}

TEST_F(WorkingStateTest, AttackLeavesTheWorkInTheFrameItIsPressed)
{
    start_working();
    run_frames(5);
    // A tap is only seen on the next frame run, so one run_frame is enough to check the way out.
    input::testing::tap_key(Key::RETURN);
    run_frame();
    EXPECT_EQ(&p.inner_state(), &IdleState::TYPE);
    EXPECT_TRUE(p.properties->can_move);
    EXPECT_TRUE(p.properties->can_act);
    EXPECT_FALSE(p.properties->invulnerable);
    EXPECT_FALSE(p.object->get<collision::BoxCollider>()->is_ghost());
}

TEST_F(WorkingStateTest, AProductOfTheMachineHoldingThisPlayerEndsTheWork)
{
    // The two machines differ only in the properties pointer they hold, which is what decides
    // whose work ends.
    TransformerSM own_machine;
    own_machine.player = p.properties;
    TransformerSM other_machine;
    // A separate PlayerProperties gives the other machine a pointer that can never equal this
    // player's.
    PlayerProperties someone_else;
    other_machine.player = &someone_else;

    start_working();
    event::dispatcher::dispatch(MaterialTransformed(&other_machine, core::ObjectPtr(), MaterialType::stone));
    EXPECT_TRUE(working()) << "another player's machine";
    event::dispatcher::dispatch(MaterialTransformed(&own_machine, core::ObjectPtr(), MaterialType::stone));
    EXPECT_EQ(&p.inner_state(), &IdleState::TYPE);

    // A machine that only holds the player with its flags (the loom) sends it idle as well.
    input::testing::press_key(Key::W);
    // With W held for five frames, the wood product must still leave the player idle.
    run_frames(5);
    event::dispatcher::dispatch(MaterialTransformed(&own_machine, core::ObjectPtr(), MaterialType::wood));
    EXPECT_EQ(&p.inner_state(), &IdleState::TYPE);
}

} // namespace
} // namespace test
