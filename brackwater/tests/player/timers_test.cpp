#include "player_scene.h"

#include "player/attack_state.h"
#include "player/stunned_state.h"

#include <corvane/input/testing.h>

#include <functional>
#include <string>

namespace test {
namespace {

// Every timer of the player counted in frames at the fixed step of 1/60 s. The counts follow
// from single-precision sums of the step: 60 steps add up to a hair more than 1 s, 84 to a
// hair less than 1.4 s.
class PlayerTimersTest : public PlayerScene {
protected:
    void SetUp() override
    {
        PlayerScene::SetUp();
        load("one_player.json");
        p = player("Player1");
        run_frames(40); // past the time between attacks
    }

    // Taps Enter and counts the frames the attack lasts, the frame of the press included.
    std::uint64_t attack_frames()
    {
        input::testing::tap_key(Key::RETURN);
        run_frame();
        EXPECT_EQ(&p.inner_state(), &AttackState::TYPE);
        return 1 + frames_until([&] { return &p.inner_state() != &AttackState::TYPE; });
    }

    AttackState& attack_state() { return *p.free_movement->inner_machine().get_state<AttackState>(); }

    PlayerParts p;
};

TEST_F(PlayerTimersTest, DelayedActingTakesItsValueOnTheFirstFramePastTheDelay)
{
    struct Case {
        float delay;
        std::uint64_t frames;
    };
    for (const Case c : {Case{1.0f, 61}, Case{0.5f, 30}, Case{0.25f, 16}}) {
        SCOPED_TRACE(c.delay);
        p.properties->can_act = false;
        p.properties->can_act_timer = 0.0f;
        p.properties->can_act_delay = c.delay;
        p.properties->can_act_after_delay = true;
        p.properties->can_act_delay_pending = true;
        EXPECT_EQ(frames_until([&] { return p.properties->can_act; }), c.frames);
        EXPECT_FALSE(p.properties->can_act_delay_pending);
    }
}

TEST_F(PlayerTimersTest, AStunLastsEightyFiveFramesAndTheFlashingSixtyOneMore)
{
    p.machine->knockback(p.position(), 0.0f);
    ASSERT_EQ(&p.outer_state(), &StunnedState::TYPE);
    EXPECT_TRUE(p.properties->invulnerable);
    EXPECT_FALSE(p.properties->can_move);
    EXPECT_FALSE(p.properties->can_act);

    EXPECT_EQ(frames_until([&] { return &p.outer_state() == &FreeMovementState::TYPE; }), 85u);
    EXPECT_TRUE(p.properties->flashing);
    EXPECT_TRUE(p.properties->invulnerable);
    EXPECT_TRUE(p.properties->can_act);

    EXPECT_EQ(frames_until([&] { return !p.properties->flashing; }), 61u);
    EXPECT_FALSE(p.properties->invulnerable);
}

TEST_F(PlayerTimersTest, AnAttackLastsUntilItsAngleCounterHasTurnedOnce)
{
    // Frames: the counter's steps to a full turn, and the frame that ends the attack.
    struct Case {
        float angle_step;
        std::uint64_t frames;
    };
    const Case cases[] = {
        {0.1f, 64},
        {0.3f, 22},
        {1.0f, 8},
        {0.0f, 64},  // would never end: the default step instead
        {-0.5f, 64}, // would run backwards forever: the default step instead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle_step);
        attack_state().mAngle = c.angle_step;
        p.stamina->stamina = p.stamina->max_stamina;
        EXPECT_EQ(attack_frames(), c.frames);
        run_frames(40);
    }
}

TEST_F(PlayerTimersTest, HeartsComeBackFourHundredTwentyFramesAfterTheLastHit)
{
    p.health->take_damage(1);
    run_frames(200);
    p.health->take_damage(1);
    ASSERT_EQ(p.health->health, 1);
    EXPECT_EQ(frames_until([&] { return p.health->health == p.health->max_health; }), 420u);
}

} // namespace
} // namespace test
