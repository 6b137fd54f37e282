/*
 * Tests DestroyableBridge: bombs and explosions break it, switching its model and colliders, and
 * players standing in its zone repair it by holding the stick down-right. SetUp loads
 * "bridge.json" and keeps both players and a pointer to the level's bridge component. The helpers
 * drop a bomb, teleport a player onto or off the walkway and let contacts settle, and tap action
 * with the direction already held. The repair checks trace progress frame by frame: each counted
 * player adds 1 and 0.8 is taken off, so one worker nets 0.2 and two net 1.2. Progress stays at 0
 * or above.
 */
#include "machine_scene.h"

#include "items/explosion.h"
#include "materials/destroyable_bridge.h"
#include "player/idle_state.h"
#include "player/working_state.h"

#include <corvane/collision/collider.h>
#include <corvane/event/dispatcher.h>
#include <corvane/graphics/particle_emitter.h>
#include <corvane/graphics/sprite.h>
#include <corvane/graphics/textured_model.h>
#include <corvane/input/testing.h>
#include <corvane/space/space.h>

#include <sstream>
#include <string>

namespace test {
namespace {

// The working direction: the stick held down-right.
constexpr glm::vec2 DOWN_RIGHT{0.7f, -0.7f};

class BridgeTest : public MachineScene {
protected:
    void SetUp() override
    {
        MachineScene::SetUp();
        load("bridge.json");
        p1 = player("Player1");
        p2 = player("Player2");
        bridge = object("Bridge").get<DestroyableBridge>();
    }

    // A bomb dropped onto the middle of the bridge; the frames until the bridge broke.
    std::uint64_t drop_bomb()
    {
        // The bomb starts 3 units above the bridge's centre so that it falls onto the walkway.
        add_object(R"({
            "name": "Bomb", "tag": 8,
            "transform": {"position": [0, 3, 10], "scale": [1, 1, 1], "rotation": [1, 0, 0, 0]},
            "components": [
                {"type": "Bomb", "properties": {"TimeUntilExplosion": 60}},
                {"type": "RigidBody"},
                {"type": "BoxCollider"}
            ]})");
        // The result is the number of frames until the bridge reports that it is destroyed, with a
        // limit of 120; callers assert that it came within that limit.
        return frames_until([&] { return bridge->destroyed; }, 120);
    }

    // The player stands on the bridge's span, its pick sensor over the walkway.
    void enter_zone(const PlayerAtHand& who, float x)
    {
        // Two frames let the pick sensor's contact with the zone register before the test goes on.
        teleport(who, {x, 1.0f, 8.5f});
        run_frames(2);
    }

    void leave_zone(const PlayerAtHand& who, float x)
    {
        teleport(who, {x, 1.0f, 4.0f});
        run_frames(2);
    }

    // Both players (or one) press action in the same frame, holding the working direction.
    void start_working(std::initializer_list<const PlayerAtHand*> workers)
    {
        for (const PlayerAtHand* who : workers) {
            set_stick(*who, DOWN_RIGHT);
            // The stick is set before the tap so that the press already has the working direction.
            input::testing::tap_button(who->pad, Button::A);
        }
    }

    std::uint64_t frames_to_repair()
    {
        return frames_until([&] { return !bridge->destroyed; }, 1000);
    }

    bool is_ghost(const collision::Collider* collider) const { return collider->is_ghost(); }

    PlayerAtHand p1;
    PlayerAtHand p2;
    DestroyableBridge* bridge = nullptr;
};

TEST_F(BridgeTest, ABombThatLandsOnTheBridgeBreaksIt)
{
    // The first two slots belong to the two players and the third is empty. While the bridge is
    // intact, both side colliders are ghosts.
    EXPECT_EQ(bridge->slots[0].player.get(), p1.object);
    EXPECT_EQ(bridge->slots[1].player.get(), p2.object);
    EXPECT_FALSE(bridge->slots[2].player);
    EXPECT_TRUE(is_ghost(bridge->side_colliders[0]));
    EXPECT_TRUE(is_ghost(bridge->side_colliders[1]));

    ASSERT_LE(drop_bomb(), 120u);
    EXPECT_EQ(bridge->model->model().key(), "BridgeDestroyed");
    // Once broken, the walkway collider turns into a ghost and the two side colliders become
    // solid.
    EXPECT_TRUE(is_ghost(bridge->main_collider));
    EXPECT_FALSE(is_ghost(bridge->side_colliders[0]));
    EXPECT_FALSE(is_ghost(bridge->side_colliders[1]));
    const core::ObjectPtr effect = game->main_space().find_object("BridgeBreakEffect");
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->get<ParticleEmitter>()->burst_particles(), 40u);
    run_frame();
    EXPECT_FALSE(game->main_space().find_object("Bomb")) << "the bomb is removed on the next update";

    // A broken bridge ignores a second bomb.
    drop_bomb();
    run_frames(60);
    EXPECT_TRUE(game->main_space().find_object("Bomb")) << "it fell through the walkway";
}

TEST_F(BridgeTest, PlayersWorkingInTheZoneRepairItAndTwoRepairItFaster)
{
    ASSERT_LE(drop_bomb(), 120u);
    enter_zone(p1, -1.0f);
    start_working({&p1});
    // +1 on the first frame, then +1 - 0.8 a frame: 1 + 0.2 x 495 reaches 100.
    const std::uint64_t alone = frames_to_repair();
    EXPECT_GE(alone, 495u);
    EXPECT_LE(alone, 497u);
    EXPECT_EQ(bridge->model->model().key(), "BridgeConstructed");
    EXPECT_FALSE(is_ghost(bridge->main_collider));
    EXPECT_TRUE(is_ghost(bridge->side_colliders[0]));
    EXPECT_TRUE(is_ghost(bridge->side_colliders[1]));
    EXPECT_FALSE(bridge->feedback->get<Sprite>()->is_visible());
    EXPECT_EQ(&p1.inner_state(), &IdleState::TYPE);
    EXPECT_TRUE(p1.properties->can_move);
    EXPECT_TRUE(p1.properties->can_act);
    EXPECT_EQ(bridge->working_count, 0u);
    // Progress is set back to 0 after a finished repair, so the next repair starts from nothing.
    EXPECT_FLOAT_EQ(bridge->progress, 0.0f) << "the next repair starts from nothing";

    // The stick is released first so that p1 is not left holding the working direction after it
    // leaves.
    set_stick(p1, {0.0f, 0.0f});
    leave_zone(p1, -8.0f);
    ASSERT_LE(drop_bomb(), 120u);
    enter_zone(p1, -1.0f);
    enter_zone(p2, 1.0f);
    start_working({&p1, &p2});
    // +2 on the first frame, then +2 - 0.8 a frame: 2 + 1.2 x 82 reaches 100.
    const std::uint64_t together = frames_to_repair();
    EXPECT_GE(together, 82u);
    EXPECT_LE(together, 84u);
    EXPECT_EQ(&p2.inner_state(), &IdleState::TYPE);
}

TEST_F(BridgeTest, TheSlotOfThePlayerWhoseSensorTouchesIsMarked)
{
    // Breaking the bridge directly skips the wait for a bomb.
    bridge->destroy_bridge();
    enter_zone(p2, 1.0f);
    EXPECT_FALSE(bridge->slots[0].in_zone);
    EXPECT_TRUE(bridge->slots[1].in_zone);

    start_working({&p1, &p2});
    run_frame();
    // p1 pressed action outside the zone, so it does not work and can still act.
    EXPECT_FALSE(bridge->working[0]) << "the first player presses outside the zone";
    EXPECT_TRUE(bridge->working[1]);
    EXPECT_EQ(&p2.inner_state(), &WorkingState::TYPE);
    EXPECT_FALSE(p2.properties->can_move);
    EXPECT_FALSE(p2.properties->can_act);
    EXPECT_TRUE(p1.properties->can_act);
    EXPECT_TRUE(bridge->feedback->get<Sprite>()->is_visible());

    leave_zone(p1, -8.0f);
    EXPECT_TRUE(bridge->slots[1].in_zone);
}

TEST_F(BridgeTest, AnAttackFreesAWorkerAndTheProgressWaitsForTheNext)
{
    bridge->destroy_bridge();
    enter_zone(p1, -1.0f);
    start_working({&p1});
    run_frames(50);
    const float progress = bridge->progress;
    // After 50 frames the progress is 1 from the press frame plus 0.2 × 49 from the other frames,
    // about 10.8.
    EXPECT_NEAR(progress, 1.0f + 0.2f * 49.0f, 0.01f); // the press frame gains 1
    const std::uint32_t step = bridge->feedback_level;

    set_stick(p1, {0.0f, 0.0f});
    // The attack press takes p1 out of the working state.
    press(p1, Button::X);
    EXPECT_FALSE(bridge->working[0]);
    EXPECT_EQ(bridge->working_count, 0u);
    EXPECT_EQ(&p1.inner_state(), &IdleState::TYPE);
    EXPECT_TRUE(p1.properties->can_move);
    EXPECT_TRUE(p1.properties->can_act);
    run_frames(30);
    // With no one working, the progress neither grows nor decays, and the feedback level stays
    // where it was.
    EXPECT_FLOAT_EQ(bridge->progress, progress);
    EXPECT_EQ(bridge->feedback_level, step);
}

TEST_F(BridgeTest, EveryPlayerInTheZoneWithTheStickDownRightCounts)
{
    bridge->destroy_bridge();
    enter_zone(p1, -1.0f);
    enter_zone(p2, 1.0f);
    start_working({&p1});
    run_frames(20);

    // The second player does not work but holds the working direction: it counts too.
    set_stick(p2, DOWN_RIGHT);
    run_frame();
    // p2 counts as turning although it never pressed action, because it holds the working
    // direction while in the zone.
    EXPECT_EQ(bridge->count_turning_players(), 2u);
    float before = bridge->progress;
    run_frame();
    // With two players counted, the progress gains 2 − 0.8 = 1.2 a frame.
    EXPECT_NEAR(bridge->progress - before, 1.2f, 1e-4f);

    // At rest it neither adds nor blocks.
    set_stick(p2, {0.0f, 0.0f});
    run_frame();
    before = bridge->progress;
    run_frame();
    // With only p1 counted, the progress gains 1 − 0.8 = 0.2 a frame.
    EXPECT_NEAR(bridge->progress - before, 0.2f, 1e-4f);

    // A worker holding any other direction loses 0.8 a frame, down to nothing.
    set_stick(p1, {-0.7f, 0.7f});
    run_frame();
    before = bridge->progress;
    run_frame();
    EXPECT_NEAR(bridge->progress - before, -0.8f, 1e-4f);
    run_frames(60);
    // Losing 0.8 a frame, the progress runs out within the 60 frames and stays at 0.
    EXPECT_FLOAT_EQ(bridge->progress, 0.0f);
}

TEST_F(BridgeTest, AnExplosionBreaksItWithinRadiusPlusTheWholeScaleOnXAndZ)
{
    struct Case {
        glm::vec3 offset; // of the bomb from the bridge's centre
        float radius;
        bool breaks;
    };
    // The bridge's scale is (4, 0.5, 6): reach 2 + 4 on X and 2 + 6 on Z, both strict.
    const Case cases[] = {
        {{5.9f, 0.0f, 0.0f}, 2.0f, true},   {{6.0f, 0.0f, 0.0f}, 2.0f, false}, {{0.0f, 0.0f, 7.9f}, 2.0f, true},
        {{0.0f, 0.0f, -8.0f}, 2.0f, false}, {{-5.9f, 50.0f, 7.9f}, 2.0f, true}, {{0.0f, 0.0f, 0.0f}, 0.0f, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        // A bridge of its own for each case, far from the others.
        const glm::vec3 centre(100.0f * static_cast<float>(++index), 0.25f, 10.0f);
        std::ostringstream text;
        text << R"({"name": "Case", "archetype": "Bridge", "transform": {"position": [)" << centre.x << ", "
             << centre.y << ", " << centre.z << R"(], "scale": [4, 0.5, 6], "rotation": [1, 0, 0, 0]}})";
        auto* case_bridge = add_object(text.str()).get<DestroyableBridge>();
        std::ostringstream blast;
        const glm::vec3 at = centre + c.offset;
        blast << R"({"name": "Blast", "transform": {"position": [)" << at.x << ", " << at.y << ", " << at.z
              << R"(], "scale": [1, 1, 1], "rotation": [1, 0, 0, 0]}})";
        core::GameObject& bomb = add_object(blast.str());
        event::dispatcher::dispatch(Explosion(at, 10.0f, c.radius, bomb.self()));
        EXPECT_EQ(case_bridge->destroyed, c.breaks);
        // The blast object is removed so that the next case starts without it.
        bomb.destroy();
    }
    EXPECT_FALSE(bridge->destroyed) << "the level's own bridge is out of every reach";
}

} // namespace
} // namespace test
