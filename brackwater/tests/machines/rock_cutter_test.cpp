/*
 * Tests the rock cutter. First comes the pure judge_press rule: a ring size inside the open window
 * around the target is good, one below the window is late, and one above it is a miss. Then come
 * the machine tests. Bringing stone starts a game in which a ring shrinks from a scale of 3,
 * restarts after each press, and puts the player into the working state. Enough presses give the
 * refined stone to the player, and an attack destroys the stone. The use() helper rebinds the
 * fixture's pointers to another cutter, so a second fixture can be tested with the same player.
 */
#include "machine_scene.h"

#include "materials/building.h"
#include "materials/building_material.h"
#include "materials/rock_cutter_mini_game_state.h"
#include "materials/rock_cutter_sm.h"
#include "materials/rock_cutter_wait_state.h"
#include "player/idle_state.h"
#include "player/working_state.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/graphics/sprite.h>

#include <string>

namespace test {
namespace {

using Press = RockCutterMiniGameState::Press;

TEST(RockCutterWindow, APressCountsStrictlyInsideTheWindowLateBelowItAndMissesAboveIt)
{
    struct Case {
        float ring;
        Press press;
    };
    // Target 1 with the default offsets: the window is (0.6, 1.4), both edges open.
    const Case cases[] = {
        {1.0f, Press::good},  {0.61f, Press::good}, {1.39f, Press::good}, {0.6f, Press::miss},
        {1.4f, Press::miss},  {0.59f, Press::late}, {0.0f, Press::late},  {3.0f, Press::miss},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ring);
        // The arguments are the ring size, the target, and the offsets below and above the target.
        EXPECT_EQ(RockCutterMiniGameState::judge_press(c.ring, 1.0f, 0.4f, 0.4f), c.press);
    }
    // The offsets are absolute: a larger target keeps the window 0.8 wide.
    EXPECT_EQ(RockCutterMiniGameState::judge_press(2.35f, 2.0f, 0.4f, 0.4f), Press::good);
    EXPECT_EQ(RockCutterMiniGameState::judge_press(1.55f, 2.0f, 0.4f, 0.4f), Press::late);
    // Different offsets below and above the target.
    EXPECT_EQ(RockCutterMiniGameState::judge_press(0.85f, 1.0f, 0.1f, 0.5f), Press::late);
    EXPECT_EQ(RockCutterMiniGameState::judge_press(1.45f, 1.0f, 0.1f, 0.5f), Press::good);
}

class RockCutterTest : public MachineScene {
protected:
    void SetUp() override
    {
        MachineScene::SetUp();
        load("workshop.json");
        p = player("Player1");
        use(object("RockCutter"));
    }

    void use(core::GameObject& machine)
    {
        cutter_object = &machine;
        cutter = machine.get<RockCutterSM>();
        game_state = cutter->get_state<RockCutterMiniGameState>();
    }

    bool playing() const { return cutter->get_current_state() == game_state; }
    // The ring's size is read from the x scale of the torus's world transform.
    float ring() const { return cutter->torus->world_transform().scale.x; }

    void start_game()
    {
        bring(p, *cutter_object, MaterialType::stone);
        ASSERT_LE(frames_until([&] { return playing(); }, 30), 30u);
    }

    // Waits until the ring has shrunk below the size, then presses action.
    void press_below(float size)
    {
        // The ring must drop under the size within 200 frames. Otherwise, the press is skipped.
        ASSERT_LE(frames_until([&] { return ring() < size; }, 200), 200u);
        press(p, Button::A);
    }

    std::size_t sounds_played(const std::string& key) const
    {
        std::size_t count = 0;
        // Every play of a sound counts, so the same sound played twice gives 2.
        for (const audio::SoundData& played : cutter->sound_emitter->history())
            count += played.sound.key() == key ? 1 : 0;
        return count;
    }

    PlayerAtHand p;
    core::GameObject* cutter_object = nullptr;
    RockCutterSM* cutter = nullptr;
    RockCutterMiniGameState* game_state = nullptr;
};

TEST_F(RockCutterTest, TwoPressesInTheWindowCutTheStoneIntoThePlayersHands)
{
    Building& house = house_wanting(MaterialType::refined_stone);
    EXPECT_FLOAT_EQ(ring(), 0.0f) << "the ring is unseen until a game starts";
    start_game();
    const core::ObjectPtr stone = cutter->held_material;
    EXPECT_FLOAT_EQ(ring(), 3.0f) << "three times its authored scale, on a machine of scale 2.5";
    EXPECT_EQ(&p.inner_state(), &WorkingState::TYPE);
    EXPECT_FALSE(p.properties->can_act);

    // A ring under 1.1 falls inside the window, so the press is good.
    press_below(1.1f);
    // A single good press gives 2 hits. The late steps below reach the same Feedback_5 only after
    // two late presses.
    EXPECT_EQ(game_state->hits, 2u);
    EXPECT_EQ(cutter->feedback->get<Sprite>()->texture().key(), "Feedback_5");
    EXPECT_FLOAT_EQ(ring(), 3.0f) << "every press restarts the ring";
    // The second good press finishes the game.
    press_below(1.1f);

    EXPECT_FALSE(playing());
    EXPECT_EQ(p.carried(), stone.get());
    EXPECT_EQ(stone->get<BuildingMaterial>()->mMaterialType, MaterialType::refined_stone);
    ASSERT_EQ(events.transformed.size(), 1u);
    EXPECT_EQ(events.transformed[0].type, MaterialType::stone);
    EXPECT_EQ(&p.inner_state(), &IdleState::TYPE) << "the product sends the player back to idle";
    EXPECT_TRUE(p.properties->can_move);
    EXPECT_TRUE(p.properties->can_act);
    // Two ClickOk sounds were played, one for each good press.
    EXPECT_EQ(sounds_played("ClickOk"), 2u);
    EXPECT_FLOAT_EQ(ring(), 0.0f);

    deliver_to_house(p);
    EXPECT_FALSE(stone);
    EXPECT_EQ(house.level, 1);
}

TEST_F(RockCutterTest, FourLatePressesFinishTooWhileEarlyOnesNeverDo)
{
    start_game();
    // The six presses come while the ring is still about 3, above the window, so each one is a
    // miss.
    for (int press_number = 0; press_number < 6; ++press_number)
        press(p, Button::A); // the ring is still far larger than the target
    EXPECT_EQ(game_state->hits, 0u);
    EXPECT_EQ(sounds_played("ClickBad"), 6u);
    EXPECT_TRUE(playing());

    // Left alone, the ring runs out after 2 s and starts again, at no cost.
    ASSERT_LE(frames_until([&] { return ring() < 0.1f; }, 130), 130u);
    ASSERT_LE(frames_until([&] { return ring() > 2.9f; }, 10), 10u);
    EXPECT_EQ(game_state->hits, 0u);

    std::vector<std::string> steps;
    for (int late = 0; late < 4; ++late) {
        // A ring under 0.5 lies below the window, so every press counts as late.
        press_below(0.5f);
        steps.push_back(cutter->feedback->get<Sprite>()->texture().key());
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"Feedback_2", "Feedback_5", "Feedback_7", "Feedback_7"}))
        << "a full bar stays on the last step shown";
    EXPECT_FALSE(playing());
    // The fourth late press ends the game and leaves the product in the player's hands.
    EXPECT_NE(p.carried(), nullptr);
}

TEST_F(RockCutterTest, AnAttackDestroysTheStoneAndTheWorkingStateEnds)
{
    start_game();
    const core::ObjectPtr stone = cutter->held_material;
    // One good press first, so the reset of hits to 0 after the attack shows something.
    press_below(1.1f);
    press(p, Button::X);
    run_frame();
    EXPECT_FALSE(stone);
    EXPECT_EQ(&cutter->get_current_state()->type(), &RockCutterWaitState::TYPE);
    EXPECT_EQ(&p.inner_state(), &IdleState::TYPE);
    EXPECT_TRUE(p.properties->can_move);
    EXPECT_TRUE(p.properties->can_act);
    EXPECT_EQ(game_state->hits, 0u);
    EXPECT_TRUE(events.transformed.empty());
}

TEST_F(RockCutterTest, ACutterWithoutItsRingStillFreesThePlayer)
{
    // The second fixture is loaded into the same scene. The player p cached in SetUp is reused.
    load("bare_rock_cutter.json");
    use(object("BareCutter"));
    // This cutter has no torus, so ring() cannot be called in this test.
    ASSERT_FALSE(cutter->torus);
    bring(p, *cutter_object, MaterialType::stone);
    ASSERT_LE(frames_until([&] { return playing(); }, 30), 30u);
    EXPECT_EQ(&p.inner_state(), &WorkingState::TYPE);

    for (int press_number = 0; press_number < 5; ++press_number)
        press(p, Button::A);
    EXPECT_EQ(game_state->hits, 0u) << "without a ring no press can be measured";

    // The attack still ends the game and returns the player to idle with both flags restored.
    press(p, Button::X);
    EXPECT_FALSE(playing());
    EXPECT_EQ(&p.inner_state(), &IdleState::TYPE);
    EXPECT_TRUE(p.properties->can_move);
    EXPECT_TRUE(p.properties->can_act);
    EXPECT_EQ(cutter->player, nullptr);
}

} // namespace
} // namespace test
