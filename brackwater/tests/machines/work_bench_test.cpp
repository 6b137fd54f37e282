/*
 * Tests the workbench mini-game. A player brings wood and mashes A to fill the progress against a
 * steady drain, then gets refined wood back; an X press ends the game. The fixture loads the
 * workshop scene and keeps Player1, the bench's state machine and its mini-game state. playing()
 * compares the current state with that mini-game state, and prompt() reads the key of the
 * indicator sprite. start_game brings wood and waits for the game to begin, and presses_to_finish
 * presses A at a fixed spacing until the bench leaves the game.
 */
#include "machine_scene.h"

#include "framework/resource_lookup.h"
#include "materials/building.h"
#include "materials/building_material.h"
#include "materials/work_bench_mini_game_state.h"
#include "materials/work_bench_sm.h"
#include "materials/work_bench_wait_state.h"
#include "player/idle_state.h"
#include "player/working_state.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/graphics/sprite.h>

#include <optional>
#include <string>

namespace test {
namespace {

class WorkBenchTest : public MachineScene {
protected:
    void SetUp() override
    {
        MachineScene::SetUp();
        load("workshop.json");
        p = player("Player1");
        bench_object = &object("WorkBench");
        bench = bench_object->get<WorkBenchSM>();
        game_state = bench->get_state<WorkBenchMiniGameState>();
    }

    bool playing() const { return bench->get_current_state() == game_state; }
    std::string prompt() const { return bench->indicator->get<Sprite>()->texture().key(); }

    void start_game()
    {
        bring(p, *bench_object, MaterialType::wood);
        // Because this ASSERT sits inside a helper, a failure only returns from start_game, and
        // the calling test goes on.
        ASSERT_LE(frames_until([&] { return playing(); }, 30), 30u);
    }

    // Presses every `spacing` frames; the presses it took to finish, or none within the limit.
    std::optional<int> presses_to_finish(int spacing, int limit)
    {
        for (int presses = 1; presses <= limit; ++presses) {
            press(p, Button::A);
            // The check follows each press, so the count includes the press that finishes the
            // game.
            if (!playing())
                return presses;
            // With a spacing of 1 no extra frames run, so the presses land on consecutive frames.
            run_frames(static_cast<std::uint64_t>(spacing - 1));
        }
        // Hitting the limit while still playing returns nothing.
        return std::nullopt;
    }

    PlayerAtHand p;
    core::GameObject* bench_object = nullptr;
    WorkBenchSM* bench = nullptr;
    WorkBenchMiniGameState* game_state = nullptr;
};

TEST_F(WorkBenchTest, MashingTheButtonRefinesTheWoodAndThePlayerKeepsIt)
{
    // The house wants refined wood, so the product can be delivered at the end.
    Building& house = house_wanting(MaterialType::refined_wood);
    start_game();
    const core::ObjectPtr wood = bench->held_material;
    // While the game runs, the player is in WorkingState and can neither move nor act.
    EXPECT_EQ(&p.inner_state(), &WorkingState::TYPE);
    EXPECT_FALSE(p.properties->can_move);
    EXPECT_FALSE(p.properties->can_act);

    // 10 a press against 1 a frame: eleven presses on eleven frames reach 100.
    EXPECT_EQ(presses_to_finish(1, 40), std::optional<int>(11));
    EXPECT_EQ(p.carried(), wood.get()) << "the product is in the player's hands";
    EXPECT_EQ(wood->get<BuildingMaterial>()->mMaterialType, MaterialType::refined_wood);
    ASSERT_EQ(events.transformed.size(), 1u);
    EXPECT_EQ(events.transformed[0].type, MaterialType::wood);
    EXPECT_EQ(&p.inner_state(), &IdleState::TYPE);
    EXPECT_TRUE(p.properties->can_move);
    EXPECT_FALSE(p.properties->can_act) << "acting comes back a second later";
    EXPECT_FALSE(p.properties->invulnerable);

    // Still mashing: the product is not thrown away.
    for (int press_number = 0; press_number < 30; ++press_number)
        press(p, Button::A);
    // Thirty more A presses leave the product in the player's hands.
    EXPECT_EQ(p.carried(), wood.get());
    EXPECT_LE(frames_until([&] { return p.properties->can_act; }, 40), 40u);

    // The delivery uses up the wood and raises the house to level 1.
    deliver_to_house(p);
    EXPECT_FALSE(wood);
    EXPECT_EQ(house.level, 1);
}

TEST_F(WorkBenchTest, OnlyQuickPressesOutpaceTheDrain)
{
    struct Case {
        int spacing; // frames between presses
        std::optional<int> presses;
    };
    // After press n with spacing s the progress is 10 + (n - 1)(10 - s) while s < 10; from 10
    // frames apart on every press starts again from nothing.
    const Case cases[] = {{1, 11}, {2, 13}, {9, 91}, {10, std::nullopt}, {25, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spacing);
        start_game();
        EXPECT_EQ(presses_to_finish(c.spacing, 100), c.presses);
        // If the game is still running, X ends it. Any product is destroyed, and the loop waits
        // until the player can act with empty hands, so the next case starts clean.
        if (playing())
            press(p, Button::X);
        if (core::GameObject* product = p.carried())
            product->destroy();
        ASSERT_LE(frames_until([&] { return p.properties->can_act && !p.properties->carrying; }, 80), 80u);
    }
}

TEST_F(WorkBenchTest, AnAttackDestroysTheWoodAndFreesThePlayerAfterTheDelay)
{
    start_game();
    const core::ObjectPtr wood = bench->held_material;
    // A single A press before the attack gives the progress a value, so the check that it returns
    // to 0 means something.
    press(p, Button::A);
    press(p, Button::X);
    run_frame();
    EXPECT_FALSE(wood);
    // The bench returns to waiting, the player goes idle and can move, the prompt is hidden, and
    // no transformed event is logged.
    EXPECT_EQ(&bench->get_current_state()->type(), &WorkBenchWaitState::TYPE);
    EXPECT_EQ(&p.inner_state(), &IdleState::TYPE);
    EXPECT_TRUE(p.properties->can_move);
    EXPECT_FALSE(bench->indicator->get<Sprite>()->is_visible());
    EXPECT_FLOAT_EQ(game_state->progress, 0.0f);
    EXPECT_TRUE(events.transformed.empty());
    EXPECT_LE(frames_until([&] { return p.properties->can_act; }, 62), 62u);
}

TEST_F(WorkBenchTest, ThePromptBlinksPressedThenReleasedEveryFifthOfASecond)
{
    start_game();
    // The prompt starts released and then switches to pressed and back.
    EXPECT_EQ(prompt(), "TR_ButtonUp");
    const std::uint64_t down = frames_until([&] { return prompt() == "TR_ButtonDown"; }, 20);
    const std::uint64_t up = frames_until([&] { return prompt() == "TR_ButtonUp"; }, 20);
    // The change comes on the first frame past 0.2 s (12 frames of 1/60 s add up to about it).
    for (const std::uint64_t frames : {down, up}) {
        // Each switch must come after 12 or 13 frames.
        EXPECT_GE(frames, 12u);
        EXPECT_LE(frames, 13u);
    }
}

TEST_F(WorkBenchTest, APressPlaysTheFirstSetSoundFromARandomStart)
{
    // Only slot 1 is filled, so whatever start is drawn, every one of the 20 presses plays
    // ButtonPress2.
    WorkBenchMiniGameState::PressSounds sounds;
    sounds.sounds[1] = resource::manager::get<audio::Sound>("ButtonPress2");
    audio::SoundEmitter& emitter = *bench->sound_emitter;
    const std::size_t before = emitter.history().size();
    for (int press_number = 0; press_number < 20; ++press_number)
        WorkBenchMiniGameState::play_press_sound(emitter, sounds);
    ASSERT_EQ(emitter.history().size(), before + 20);
    for (std::size_t i = before; i < emitter.history().size(); ++i)
        EXPECT_EQ(emitter.history()[i].sound.key(), "ButtonPress2");

    // An empty PressSounds adds nothing to the history.
    WorkBenchMiniGameState::play_press_sound(emitter, WorkBenchMiniGameState::PressSounds{});
    EXPECT_EQ(emitter.history().size(), before + 20) << "a list without sounds plays nothing";
}

} // namespace
} // namespace test
