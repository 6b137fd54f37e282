/*
 * Tests the step machine that the tutorial sign board and the arrow share (TutorialStages), in a
 * small "tutorial_stages" scene. The tests cover which events end a step, how house events make
 * the index jump, timed steps, stopping at the end of the list, and the glides of position, scale,
 * texture and visibility when a step shows. The fixture loads the scene and keeps pointers to the
 * Board and Arrow components. Each test either sets fields such as index, mStarted and mStateData
 * directly and then dispatches events through the dispatcher, or starts the tutorial with
 * TutorialBegin and runs frames.
 */
#include "flow_scene.h"

#include "flow/tutorial_arrow.h"
#include "flow/tutorial_begin.h"
#include "flow/tutorial_building.h"
#include "flow/tutorial_house_events.h"
#include "flow/tutorial_signs.h"
#include "materials/crafting_table.h"
#include "materials/item_crafted.h"
#include "materials/material_generated.h"
#include "materials/material_generator.h"
#include "materials/material_placed_transformer.h"
#include "materials/material_transformed.h"
#include "materials/transformer_sm.h"

#include <corvane/event/dispatcher.h>
#include <corvane/graphics/sprite.h>
#include <corvane/graphics/textured_model.h>

#include <cmath>
#include <functional>
#include <string>

namespace test {
namespace {

using M = MaterialType;
using S = TutorialStages;

class TutorialStagesTest : public FlowScene {
protected:
    // FlowScene::SetUp runs first. Message boxes are captured before the scene loads, so any
    // raised while loading are counted too.
    void SetUp() override
    {
        FlowScene::SetUp();
        capture_message_boxes();
        load("tutorial_stages");
        // Both components are looked up once; the tests then write their fields directly.
        board = &component<TutorialSigns>("Board");
        arrow = &component<TutorialArrow>("Arrow");
    }

    // The board at its first step, waiting for these kinds, the tutorial begun.
    void wait_for(unsigned state, unsigned state2)
    {
        // Only step 0 is rewritten; per the cases below, state is the first kind tried and state2
        // the second, and 0 leaves a slot unused.
        board->mStateData[0].state = state;
        board->mStateData[0].state2 = state2;
        board->index = 0;
        // Setting mStarted stands in for TutorialBegin, so event checks run at step 0 without any
        // timed step intervening.
        board->mStarted = true;
    }

    // The cases treat InGenerator as inside the board's event zone and OutGenerator as outside it.
    MaterialGenerator& generator(bool in_zone) const
    {
        return component<MaterialGenerator>(in_zone ? "InGenerator" : "OutGenerator");
    }
    TransformerSM* furnace() const { return object("Furnace").get_derived_from<TransformerSM>(); }
    TutorialBuilding* house(bool in_zone = true) const
    {
        return &component<TutorialBuilding>(in_zone ? "House" : "FarHouse");
    }
    // Builds a throwaway object of the given archetype; self() gives the ObjectPtr that
    // ItemCrafted carries.
    core::ObjectPtr item(const char* archetype)
    {
        return add_object(std::string(R"({"name": "Item", "archetype": ")") + archetype + R"("})").self();
    }

    TutorialSigns* board = nullptr;
    TutorialArrow* arrow = nullptr;
};

TEST_F(TutorialStagesTest, AStepEndsOnItsKindFromInsideTheZoneWithTheFirstKindDecidingForGeneratorsAndMachines)
{
    struct Case {
        const char* what;
        unsigned state;
        unsigned state2;
        std::function<void()> raise;
        bool advances;
    };
    // Each helper returns a closure, so the event is built only when the case raises it, after
    // wait_for has reset the board.
    const auto generated = [this](M type, bool in_zone = true) {
        return [=, this] { event::dispatcher::dispatch(MaterialGenerated(&generator(in_zone), nullptr, type)); };
    };
    const auto refined = [this](M type) {
        return [=, this] { event::dispatcher::dispatch(MaterialTransformed(furnace(), nullptr, type)); };
    };
    const auto placed = [this](M type) {
        return [=, this] { event::dispatcher::dispatch(MaterialPlacedTransformer(furnace(), nullptr, type)); };
    };
    const auto delivered = [this](M type, bool in_zone = true) {
        return [=, this] { event::dispatcher::dispatch(TutorialHousePlacedMaterial(house(in_zone), type)); };
    };
    const auto crafted = [this](const char* archetype) {
        return [=, this] {
            event::dispatcher::dispatch(ItemCrafted(item(archetype), &component<CraftingTable>("Table")));
        };
    };
    // Worked case: waiting for CLAY_GENERATED then WOOD_GENERATED, a wood generation does not
    // advance, because for generators and machines the first kind decides. For deliveries both
    // kinds are tried, so clay and wood both advance. A delivery of refined clay counts as clay.
    const Case cases[] = {
        {"clay from a generator, waiting for clay or wood", S::CLAY_GENERATED, S::WOOD_GENERATED, generated(M::clay),
         true},
        {"wood there: clay is tried first and decides", S::CLAY_GENERATED, S::WOOD_GENERATED, generated(M::wood),
         false},
        {"stone there", S::CLAY_GENERATED, S::WOOD_GENERATED, generated(M::stone), false},
        {"clay from outside the zone", S::CLAY_GENERATED, S::WOOD_GENERATED, generated(M::clay, false), false},
        {"stone, waiting for stone", S::STONE_GENERATED, 0, generated(M::stone), true},
        {"wood in the second kind alone", 0, S::WOOD_GENERATED, generated(M::wood), true},
        {"refined stone is not stone", S::STONE_GENERATED, 0, generated(M::refined_stone), false},
        {"stone out of a machine", S::STONE_REFINED, 0, refined(M::stone), true},
        {"wood out of a machine, waiting for stone or wood", S::STONE_REFINED, S::WOOD_REFINED, refined(M::wood),
         false},
        {"clay out of a machine", S::CLAY_REFINED, S::WOOD_REFINED, refined(M::clay), true},
        {"stone into the furnace", S::STONE_INTO_FURNACE, 0, placed(M::stone), true},
        {"wood into the furnace, waiting for clay or wood", S::CLAY_INTO_FURNACE, S::WOOD_INTO_FURNACE, placed(M::wood),
         false},
        {"wood into the furnace", 0, S::WOOD_INTO_FURNACE, placed(M::wood), true},
        {"clay into the furnace is not clay out of it", S::CLAY_REFINED, 0, placed(M::clay), false},
        {"a crafted bomb", S::BOMB_CRAFTED, 0, crafted("Bomb"), true},
        {"a crafted bumper", S::BOMB_CRAFTED, 0, crafted("Bumper"), false},
        {"deliveries try each kind: clay", S::CLAY_DELIVERED, S::WOOD_DELIVERED, delivered(M::clay), true},
        {"deliveries try each kind: wood", S::CLAY_DELIVERED, S::WOOD_DELIVERED, delivered(M::wood), true},
        {"refined clay counts as clay", S::CLAY_DELIVERED, 0, delivered(M::refined_clay), true},
        {"refined stone delivered", S::STONE_DELIVERED, 0, delivered(M::refined_stone), true},
        {"stone, waiting for clay or wood deliveries", S::CLAY_DELIVERED, S::WOOD_DELIVERED, delivered(M::stone),
         false},
        {"a delivery to a house outside the zone", S::WOOD_DELIVERED, 0, delivered(M::wood, false), false},
        {"the last step never ends", S::LAST_STEP, S::WOOD_GENERATED, generated(M::wood), false},
    };
    // wait_for resets the index to 0 for every case, so advancing shows as exactly 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wait_for(c.state, c.state2);
        c.raise();
        EXPECT_EQ(board->index, c.advances ? 1u : 0u);
    }

    // Before the tutorial begins nothing advances.
    wait_for(S::WOOD_GENERATED, 0);
    // A matching wood event while mStarted is false must leave the index at 0.
    board->mStarted = false;
    event::dispatcher::dispatch(MaterialGenerated(&generator(true), nullptr, M::wood));
    EXPECT_EQ(board->index, 0u);
}

TEST_F(TutorialStagesTest, HouseEventsJumpTheBoardAndTheArrowEvenBeforeTheBeginning)
{
    struct Case {
        const char* what;
        bool on_arrow;
        bool arrow_ends_with_last_step;
        std::uint32_t from;
        int kind;
        std::uint32_t to;
        // Every case first sets the timer to 1, so a shown step reads exactly 0 afterwards.
        bool shown; // the step is shown again (its timer restarts)
    };
    // Worked cases: the board bombed at 3 jumps to 6; bombed at 6 stays at 6 but shows again;
    // bombed at 8 changes nothing. The arrow raised at 8 goes to 12 when its list ends with
    // LAST_STEP and to 11 when it does not.
    const Case cases[] = {
        {"board bombed at 3", false, true, 3, S::HOUSE_BOMBED, 6, true},
        {"board bombed at 6", false, true, 6, S::HOUSE_BOMBED, 6, true},
        {"board bombed at 8", false, true, 8, S::HOUSE_BOMBED, 8, false},
        {"board raised at 4", false, true, 4, S::HOUSE_RAISED, 4, true},
        {"board raised at 7", false, true, 7, S::HOUSE_RAISED, 9, true},
        {"board raised at 10", false, true, 10, S::HOUSE_RAISED, 11, true},
        {"board raised at 12", false, true, 12, S::HOUSE_RAISED, 12, false},
        {"arrow bombed at 3", true, true, 3, S::HOUSE_BOMBED, 7, true},
        {"arrow bombed at 9", true, true, 9, S::HOUSE_BOMBED, 9, false},
        {"arrow raised at 5", true, true, 5, S::HOUSE_RAISED, 5, true},
        {"arrow raised at 7", true, true, 7, S::HOUSE_RAISED, 7, true},
        {"arrow raised at 8, list with a last step", true, true, 8, S::HOUSE_RAISED, 12, true},
        {"arrow raised at 12, list with a last step", true, true, 12, S::HOUSE_RAISED, 12, true},
        {"arrow raised at 8, list without one", true, false, 8, S::HOUSE_RAISED, 11, true},
        {"arrow raised at 12, list without one", true, false, 12, S::HOUSE_RAISED, 15, true},
        {"arrow raised at 13", true, true, 13, S::HOUSE_RAISED, 15, true},
        {"arrow raised at 16", true, true, 16, S::HOUSE_RAISED, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TutorialStages& stages = c.on_arrow ? static_cast<TutorialStages&>(*arrow) : *board;
        // Only the arrow's last step is switched per case; the board's list is left as loaded.
        arrow->mStateData.back().state = c.arrow_ends_with_last_step ? S::LAST_STEP : 0;
        stages.index = c.from;
        stages.timer = 1.0f;
        if (c.kind == S::HOUSE_BOMBED)
            event::dispatcher::dispatch(TutorialHouseBombed(house()));
        else
            event::dispatcher::dispatch(TutorialHouseLevelUp(house()));
        EXPECT_EQ(stages.index, c.to);
        EXPECT_EQ(stages.timer == 0.0f, c.shown);
        // The jumps happen without starting the tutorial; mStarted stays false.
        EXPECT_FALSE(stages.mStarted);
    }

    // A finished house jumps like a level-up; a far house moves nothing.
    board->index = 10;
    // The far house is outside the zone, so the index stays at 10. A finished near house then
    // moves it from 10 to 11, the same jump as "board raised at 10".
    event::dispatcher::dispatch(TutorialHouseFinished(house(false)));
    EXPECT_EQ(board->index, 10u);
    event::dispatcher::dispatch(TutorialHouseFinished(house()));
    EXPECT_EQ(board->index, 11u);
}

TEST_F(TutorialStagesTest, TimedStepsEndAfterTheirTimeAndOnlyAbovePointOneSecond)
{
    // 3 s is above the 0.1 s limit and 0.1 s is not, so the second pass checks that a time of
    // exactly 0.1 never ends a step.
    for (const float time_for : {3.0f, 0.1f}) {
        SCOPED_TRACE(time_for);
        for (TutorialStages* stages : {static_cast<TutorialStages*>(board), static_cast<TutorialStages*>(arrow)}) {
            if (stages == board)
                board->mStateData[0].time_for = time_for;
            else
                arrow->mStateData[0].time_for = time_for;
            stages->index = 0;
            stages->mStarted = false;
        }
        // Starts both the board and the arrow from step 0 at once.
        event::dispatcher::dispatch(TutorialBegin());
        const std::uint64_t frames = frames_until([&] { return board->index == 1; }, 400);
        if (time_for > 0.1f) {
            // 3 s at 60 frames a second is 180 frames, and the step ends on the frame just after.
            EXPECT_NEAR(static_cast<double>(frames), 181.0, 1.0) << "just after 3 s";
            EXPECT_EQ(arrow->index, 1u);
        } else {
            // 401 is what frames_until gives here when the index never reached 1 within its
            // 400-frame limit.
            EXPECT_EQ(frames, 401u) << "never by time";
            EXPECT_EQ(arrow->index, 0u);
        }
    }
}

TEST_F(TutorialStagesTest, TheStepIndexStopsAtTheEndOfAListWithoutALastStep)
{
    // Every step of both lists is made short, so that six seconds runs them to their last index.
    for (StateData& step : board->mStateData)
        step.time_for = 0.2f;
    for (ArrowData& step : arrow->mStateData)
        step.time_for = 0.2f;
    event::dispatcher::dispatch(TutorialBegin());
    run_seconds(6.0f);
    EXPECT_EQ(board->index, TutorialSigns::STEP_COUNT - 1);
    EXPECT_EQ(arrow->index, TutorialArrow::STEP_COUNT - 1);
    // advance() at the final index must not go past it.
    board->advance();
    arrow->advance();
    EXPECT_EQ(board->index, TutorialSigns::STEP_COUNT - 1);
    EXPECT_EQ(arrow->index, TutorialArrow::STEP_COUNT - 1);
}

TEST_F(TutorialStagesTest, TheBoardGlidesToANewSizeAndBouncesOnTheSameOne)
{
    struct Case {
        const char* what;
        glm::vec2 scale;
        glm::vec3 at_once; // the scale as soon as the step shows
        float settles_after;  // seconds
    };
    // The board stands at (4, 2); the transition lasts 2 s.
    const Case cases[] = {
        {"a new size glides", {8.0f, 4.0f}, {4.0f, 2.0f, 0.0f}, 2.0f},
        {"the same size bounces from 0.8", {4.0f, 2.0f}, {3.2f, 1.6f, 0.0f}, 0.5f},
        {"a change of 0.01 squared or less bounces", {4.05f, 2.05f}, {3.24f, 1.64f, 0.0f}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board->owner().transform().scale = {4.0f, 2.0f, 0.0f};
        // Clears any glide still queued from the previous case, so it cannot move the board during
        // this one.
        board->owner().clear_action_queues();
        board->mStateData[0].scale = c.scale;
        board->mStateData[0].position = {3.0f, 9.0f};
        board->mStateData[0].texture = resource::manager::get<Texture2D>("Heart");
        board->index = 0;
        board->on_stage_changed();
        // The texture changes as soon as the step shows, not at the end of the glide.
        EXPECT_EQ(board->owner().get<Sprite>()->texture().key(), "Heart") << "at once";
        EXPECT_LT(glm::distance(board->owner().transform().scale, c.at_once), 0.02f);
        run_seconds(c.settles_after);
        EXPECT_LT(glm::distance(board->owner().transform().scale, glm::vec3(c.scale, 0.0f)), 0.02f);
        // Two more seconds are enough for the position glide to (3, 9) to finish as well.
        run_seconds(2.0f);
        EXPECT_LT(glm::distance(board->owner().transform().position, glm::vec3(3.0f, 9.0f, 0.0f)), 0.02f);
    }
}

TEST_F(TutorialStagesTest, TheTransitionDurationTimesTheGlidesOfTheBoardAndTheArrow)
{
    struct Case {
        const char* what;
        bool on_arrow;
        float seconds;
    };
    // The tutorial's own durations, and a longer one than the default 2 s.
    const Case cases[] = {{"board", false, 1.5f}, {"arrow", true, 1.0f}, {"slow board", false, 3.0f}};
    const glm::vec3 to(10.0f, 10.0f, 0.0f);
    // The arrow's scale is not checked, so only the board gets a target size.
    const glm::vec3 larger(8.0f, 4.0f, 0.0f); // the board's, from 4 × 2
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TutorialStages& stages = c.on_arrow ? static_cast<TutorialStages&>(*arrow) : *board;
        core::GameObject& owner = stages.owner();
        owner.clear_action_queues();
        owner.transform().position = glm::vec3(0.0f);
        owner.transform().scale = {4.0f, 2.0f, 0.0f};
        if (c.on_arrow) {
            arrow->mTransitionDuration = c.seconds;
            arrow->mStateData[0].position = to;
        } else {
            board->mTransitionDuration = c.seconds;
            board->mStateData[0].position = to;
            board->mStateData[0].scale = larger;
        }
        stages.index = 0;
        stages.on_stage_changed();

        // The share of each way still to go; an eased glide may end past its end by a few per cent.
        const auto position_left = [&] { return glm::distance(owner.transform().position, to) / glm::length(to); };
        const auto scale_left = [&] {
            return glm::distance(owner.transform().scale, larger) / glm::distance(glm::vec3(4, 2, 0), larger);
        };
        // At 80 % of the duration more than 5 % of the way remains. After the last 20 % plus one
        // frame, less than 5 % remains, which ties the glide to mTransitionDuration.
        run_frames(frames_of(0.8f * c.seconds));
        EXPECT_GT(position_left(), 0.05f) << "on the way";
        if (!c.on_arrow) {
            EXPECT_GT(scale_left(), 0.05f) << "growing";
        }
        run_frames(frames_of(0.2f * c.seconds) + 1);
        EXPECT_LT(position_left(), 0.05f) << "there";
        if (!c.on_arrow) {
            EXPECT_LT(scale_left(), 0.05f) << "grown";
        }
    }
}

TEST_F(TutorialStagesTest, AGlideShorterThanAFrameIsOverInOne)
{
    struct Case {
        float seconds;
        bool there; // one frame after the step shows
    };
    // 1e-39 is a subnormal float and 1e-45 lies at the very bottom of that range. Both must finish
    // within one frame and leave finite values. 0.1 s lasts several frames, so it must not arrive
    // yet.
    const Case cases[] = {{1e-39f, true}, {1e-45f, true}, {0.1f, false}};
    const glm::vec3 to(10.0f, 10.0f, 0.0f);
    const glm::vec3 larger(8.0f, 4.0f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        for (TutorialStages* stages : {static_cast<TutorialStages*>(board), static_cast<TutorialStages*>(arrow)}) {
            core::GameObject& owner = stages->owner();
            owner.clear_action_queues();
            owner.transform().position = glm::vec3(0.0f);
            owner.transform().scale = {4.0f, 2.0f, 0.0f};
            // The chained assignment gives the board and the arrow the same duration.
            arrow->mTransitionDuration = board->mTransitionDuration = c.seconds;
            arrow->mStateData[0].position = to;
            // The board's step position is a vec2, so the z of `to` is dropped.
            board->mStateData[0].position = glm::vec2(to);
            board->mStateData[0].scale = larger;
            stages->index = 0;
            stages->on_stage_changed();
            run_frame();
            // This is an ASSERT so that a NaN or infinity from a tiny duration stops the case
            // before the distance checks.
            ASSERT_TRUE(std::isfinite(owner.transform().position.x) && std::isfinite(owner.transform().scale.x));
            EXPECT_EQ(glm::distance(owner.transform().position, to) < 1e-4f, c.there);
            if (stages == board) {
                EXPECT_EQ(glm::distance(owner.transform().scale, larger) < 1e-4f, c.there) << "its size";
            }
        }
    }
}

TEST_F(TutorialStagesTest, TheArrowGlidesToItsStepAndShowsOrHides)
{
    // Step 1 moves the arrow and hides it; step 0 lasts 0.5 s, so step 1 shows just before the
    // 0.55 s check.
    arrow->mStateData[1].position = {6.0f, 4.0f, -2.0f};
    arrow->mStateData[1].visible = false;
    arrow->mStateData[0].time_for = 0.5f;
    event::dispatcher::dispatch(TutorialBegin());
    EXPECT_TRUE(arrow->owner().get<TexturedModel>()->is_visible());
    run_seconds(0.55f);
    ASSERT_EQ(arrow->index, 1u);
    EXPECT_FALSE(arrow->owner().get<TexturedModel>()->is_visible());
    run_seconds(2.0f);
    // The eased glide may end a little past its end, by up to 2 % of its way.
    EXPECT_LT(glm::distance(arrow->owner().transform().position, glm::vec3(6.0f, 4.0f, -2.0f)), 0.15f);
}

TEST_F(TutorialStagesTest, AnArrowWithNothingToDrawIsReportedOnceAndStillFollowsItsSteps)
{
    core::GameObject& bare = add_object(R"({"name": "BareArrow", "components": [{"type": "TutorialArrow",
        "properties": {"EventZoneSize": [20, 20, 20], "StateData": [{"TimeFor": 0.5}, {"Position": [1, 2, 3]}]}}]})");
    event::dispatcher::dispatch(TutorialBegin());
    run_seconds(3.0f);
    EXPECT_EQ(bare.get<TutorialArrow>()->index, 1u);
    EXPECT_LT(glm::distance(bare.transform().position, glm::vec3(1.0f, 2.0f, 3.0f)), 0.08f);
    // Exactly one message box proves the missing model is reported once and not on every frame or
    // step.
    ASSERT_EQ(message_boxes.size(), 1u);
    EXPECT_NE(message_boxes[0].find("\"BareArrow\" has a TutorialArrow but nothing to draw"), std::string::npos)
        << message_boxes[0];
}

} // namespace
} // namespace test
