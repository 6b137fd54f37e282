/*
 * Tests the bumper, sticky weapon and sticky field items against a player in the weapons scene.
 * SetUp caches Player1, its movement state machine and its FreeMovementState, whose
 * current_velocity the field tests read and write. The helpers place a weapon on the player, arm
 * it with a DropEvent, spawn a field with a given slow, and teleport the player with one frame per
 * step. The field cases expect a base speed of 10, which each field multiplies by its slow on
 * entry and gives back on exit.
 */
#include "materials_scene.h"

#include "items/bumper.h"
#include "items/sticky_field.h"
#include "items/sticky_weapon.h"
#include "player/free_movement_state.h"
#include "player/player_movement_sm.h"
#include "player/player_properties.h"
#include "player/stunned_state.h"

#include <corvane/physics/rigid_body.h>

#include <string>

namespace test {
namespace {

class WeaponsTest : public MaterialsScene {
protected:
    void SetUp() override
    {
        MaterialsScene::SetUp();
        load("weapons.json");
        player = &object("Player1");
        machine = player->get<PlayerMovementSM>();
        // These pointers refer to objects the scene owns, so they are valid only within one test.
        movement = machine->get_state<FreeMovementState>();
        run_frames(2);
    }

    // Places the object where the player stands (in the air, held still) and runs a frame.
    void touch_player_with(const core::ObjectPtr& weapon)
    {
        // The weapon is placed half a unit along +z from the player, which is why the bumper's
        // push is expected along -z.
        weapon->transform().position = player->transform().position + glm::vec3(0.0f, 0.0f, 0.5f);
        // Objects without a RigidBody are placed as they are.
        if (auto* body = weapon->get<phy::RigidBody>())
            body->set_dynamic_state(false);
        run_frame();
    }
    // A DropEvent is what makes a bumper or sticky weapon act; without it both stay inert.
    void arm(const core::ObjectPtr& weapon) { weapon->event_handler().handle(DropEvent()); }
    core::ObjectPtr field(float slow, const glm::vec3& at)
    {
        const core::ObjectPtr made = spawn("StickyField", at);
        made->get<StickyField>()->mSlow = slow;
        return made;
    }
    // Teleporting skips the path in between, and entering or leaving a field shows only after the
    // following frame.
    void step_to(const glm::vec3& position)
    {
        player->transform().position = position;
        run_frame();
    }

    core::GameObject* player = nullptr;
    PlayerMovementSM* machine = nullptr;
    FreeMovementState* movement = nullptr;
};

TEST_F(WeaponsTest, ABumperActsOnlyOnceLetGoAndKnocksPlayersBack)
{
    const core::ObjectPtr bumper = spawn("Bumper", {5.0f, 0.5f, 0.0f});
    touch_player_with(bumper);
    EXPECT_NE(&machine->get_current_state()->type(), &StunnedState::TYPE) << "never let go of: inert";

    // The bumper is moved off the player before arming, so the armed touch starts from apart.
    bumper->transform().position = {5.0f, 0.5f, 0.0f};
    run_frame();
    arm(bumper);
    EXPECT_TRUE(bumper->get<Bumper>()->active);
    touch_player_with(bumper);
    EXPECT_EQ(&machine->get_current_state()->type(), &StunnedState::TYPE);
    const glm::vec3 velocity = player->get<phy::RigidBody>()->velocity();
    // The push must send the player faster than 30 along -z.
    EXPECT_LT(velocity.z, -30.0f) << "pushed away from the bumper";
    // A live ObjectPtr tests true, so the bumper still exists after hitting.
    EXPECT_TRUE(bumper) << "a bumper is never used up";
}

TEST_F(WeaponsTest, ABumperFreezesAFreePlayerForAMomentAndLeavesAHeldOneAlone)
{
    // A machine without states: the knockback pushes but stuns nothing, so the flags are the bumper's.
    core::GameObject& dummy = add_object(R"({"name": "Dummy", "transform": {"position": [20, 1, 0]},
        "components": [{"type": "PlayerProperties"}, {"type": "PlayerMovementSM"}, {"type": "BoxCollider"}]})");
    auto& flags = *dummy.get<PlayerProperties>();
    const core::ObjectPtr bumper = spawn("Bumper", {20.0f, 5.0f, 0.0f});
    bumper->get<phy::RigidBody>()->set_dynamic_state(false);
    arm(bumper);

    // Half a unit along z from the dummy, the bumper overlaps the dummy's collider.
    bumper->transform().position = {20.0f, 1.0f, 0.5f};
    run_frame();
    EXPECT_FALSE(flags.can_move);
    EXPECT_FALSE(flags.can_act);
    // frames_until returns the frames it took, capped at 10 here.
    const std::uint64_t frames = frames_until([&] { return flags.can_move && flags.can_act; }, 10);
    EXPECT_LE(frames, 3u) << "0.05 s";

    // Already locked by someone else: pushed again, but the lock is not taken over.
    bumper->transform().position = {20.0f, 5.0f, 0.0f};
    run_frame();
    // Clearing can_move by hand stands for another lock. After the bumper's hit, only can_act, the
    // flag it took itself, comes back.
    flags.can_move = false;
    bumper->transform().position = {20.0f, 1.0f, 0.5f};
    run_frames(10);
    EXPECT_FALSE(flags.can_move);
    EXPECT_TRUE(flags.can_act);
}

TEST_F(WeaponsTest, AStickyWeaponLetGoOfTurnsIntoAFieldWhereItLands)
{
    const core::ObjectPtr lying = spawn("StickyWeapon", {-5.0f, 0.3f, 0.0f});
    // A weapon that was never dropped stays an object and makes no field.
    run_frames(10);
    EXPECT_TRUE(lying) << "never let go of: it lies there";
    EXPECT_FALSE(space().find_object("StickyField"));

    const core::ObjectPtr thrown = spawn("StickyWeapon", {5.0f, 3.0f, 0.0f});
    arm(thrown);
    // Dropped from 3 units up, the weapon must be gone within 120 frames, leaving a field at its
    // landing x.
    ASSERT_LE(frames_until([&] { return !thrown; }, 120), 120u);
    const core::ObjectPtr made = space().find_object("StickyField");
    ASSERT_TRUE(made);
    EXPECT_NEAR(made->transform().position.x, 5.0f, 1e-3f);
    EXPECT_LT(made->transform().position.y, 0.5f) << "where it touched the ground";
}

TEST_F(WeaponsTest, AFieldGivesBackExactlyTheSpeedItTook)
{
    struct Case {
        float slow;
        float inside;
    };
    // The speed inside is 10 × slow. With slow 0 the speed inside is 0, yet leaving still gives
    // back 10, which dividing by the slow could not produce.
    for (const Case c : {Case{0.5f, 5.0f}, Case{0.0f, 0.0f}, Case{0.25f, 2.5f}}) {
        SCOPED_TRACE(c.slow);
        const core::ObjectPtr sticky = field(c.slow, {10.0f, 0.05f, 0.0f});
        step_to({10.0f, 1.0f, 0.0f});
        EXPECT_FLOAT_EQ(movement->current_velocity, c.inside);
        step_to({0.0f, 1.0f, 0.0f});
        EXPECT_FLOAT_EQ(movement->current_velocity, 10.0f);
        // The field is destroyed and a frame run, so the next case starts with no field.
        sticky->destroy();
        run_frame();
    }
}

TEST_F(WeaponsTest, OverlappingFieldsGiveBackTheirShareInAnyOrder)
{
    for (bool leave_first_field_first : {true, false}) {
        SCOPED_TRACE(leave_first_field_first);
        const core::ObjectPtr half = field(0.5f, {10.0f, 0.05f, 0.0f});
        // The two fields are 3.5 apart along z, so standing at 1.75 is inside both.
        const core::ObjectPtr fifth = field(0.2f, {10.0f, 0.05f, 3.5f});
        step_to({10.0f, 1.0f, 0.0f});
        step_to({10.0f, 1.0f, 1.75f});
        // Inside both, the speed is 10 × 0.5 × 0.2 = 1.
        EXPECT_FLOAT_EQ(movement->current_velocity, 1.0f) << "inside both";
        step_to({10.0f, 1.0f, leave_first_field_first ? 3.5f : 0.0f});
        // Standing at 3.5 leaves only the fifth field, giving 10 × 0.2 = 2. Standing at 0 leaves
        // only the half field, giving 10 × 0.5 = 5.
        EXPECT_FLOAT_EQ(movement->current_velocity, leave_first_field_first ? 2.0f : 5.0f);
        step_to({0.0f, 1.0f, 0.0f});
        EXPECT_FLOAT_EQ(movement->current_velocity, 10.0f);
        half->destroy();
        fifth->destroy();
        run_frame();
    }
}

TEST_F(WeaponsTest, ASpeedThePlayerSetsInsideIsKeptAndAVanishingFieldFreesThePlayer)
{
    const core::ObjectPtr sticky = field(0.5f, {10.0f, 0.05f, 0.0f});
    step_to({10.0f, 1.0f, 0.0f});
    movement->current_velocity = 8.0f; // the player's stamina ran out inside
    step_to({0.0f, 1.0f, 0.0f});
    // A speed set inside is kept on leaving rather than scaled back up by the field.
    EXPECT_FLOAT_EQ(movement->current_velocity, 8.0f) << "not doubled to 16";
    movement->current_velocity = 10.0f;

    step_to({10.0f, 1.0f, 0.0f});
    EXPECT_FLOAT_EQ(movement->current_velocity, 5.0f);
    // A field destroyed while the player is inside gives the speed back on the next frame.
    sticky->destroy();
    run_frame();
    EXPECT_FLOAT_EQ(movement->current_velocity, 10.0f);
}

} // namespace
} // namespace test
