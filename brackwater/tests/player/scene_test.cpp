#include "player_scene.h"

#include "player/attack_state.h"
#include "player/carrying_object_state.h"
#include "player/idle_state.h"
#include "player/running_anim.h"
#include "player/stunned_state.h"
#include "player/team_selection.h"

#include <corvane/graphics/renderable.h>
#include <corvane/input/script.h>
#include <corvane/input/testing.h>

#include <glm/geometric.hpp>

#include <vector>

namespace test {
namespace {

// Three players in one scene, all driven by input: Player1 (red) on the keyboard, Player2
// (blue) on port 0 and Player1's teammate Player3 (red) on port 1, as team selection left them.
// The first part follows the input script of the fixtures frame by frame; the fight that
// follows answers to where the players are, through the input testing interface.
class PlayerSceneTest : public PlayerScene {
protected:
    void SetUp() override
    {
        PlayerScene::SetUp();
        team_player_counts = {1, 1};
        team_controller_slots[0] = {input::controller::Slot(1), input::controller::Slot()};
        team_controller_slots[1] = {input::controller::Slot(0), input::controller::Slot()};
        input::script::load(BRACKWATER_TEST_FIXTURES "/player/scene.input");
        load("scene.json");
        p1 = player("Player1");
        p2 = player("Player2");
        p3 = player("Player3");
        box = &object("Box");
    }

    // Runs the frames before the given one (the script counts frames from 0).
    void run_to(std::uint64_t frame)
    {
        while (game->frame() < frame)
            run_frame();
    }
    static float distance(const PlayerParts& a, const PlayerParts& b)
    {
        return glm::length(a.position() - b.position());
    }
    bool stunned(const PlayerParts& p) const { return &p.outer_state() == &StunnedState::TYPE; }

    PlayerParts p1;
    PlayerParts p2;
    PlayerParts p3;
    core::GameObject* box = nullptr;
};

TEST_F(PlayerSceneTest, PlayersWalkRunPickStealThrowFightDieAndComeBack)
{
    ASSERT_FALSE(p1.input->controller);
    ASSERT_EQ(p2.input->controller.slot(), input::controller::Slot(0));
    ASSERT_EQ(p3.input->controller.slot(), input::controller::Slot(1));

    // Walk, then run while G is held.
    run_to(18);
    EXPECT_EQ(&p1.inner_state(), &RunningAnim::TYPE);
    EXPECT_GT(p1.body->velocity().z, 0.0f);
    EXPECT_FALSE(p1.free_movement->running);
    run_to(34);
    EXPECT_TRUE(p1.free_movement->running);
    EXPECT_EQ(p1.free_movement->current_velocity, 13.0f);
    run_to(37);
    EXPECT_FALSE(p1.free_movement->running) << "letting go of G ends the run";
    EXPECT_EQ(p1.free_movement->current_velocity, 10.0f);

    // Brake: slide on, slow down, stand.
    run_to(50);
    const float sliding = p1.body->velocity().z;
    EXPECT_GT(sliding, 5.0f);
    run_to(60);
    EXPECT_LT(p1.body->velocity().z, sliding);
    run_to(105);
    EXPECT_TRUE(p1.input->stopped);
    EXPECT_EQ(&p1.inner_state(), &IdleState::TYPE);
    EXPECT_EQ(p1.body->velocity(), glm::vec3(0.0f));

    // Pick the box up, turn round and carry it.
    run_to(112);
    ASSERT_TRUE(p1.properties->carrying);
    EXPECT_EQ(p1.sensor->carried_object(), box->self());
    run_to(127);
    EXPECT_EQ(&p1.inner_state(), &CarryingObjectState::TYPE);
    EXPECT_LT(p1.object->transform().forward().z, -0.99f) << "from a stand a reversal flips at once";
    run_to(180);
    EXPECT_LT(p1.body->velocity().z, 0.0f);
    EXPECT_NEAR(glm::length(p1.body->velocity()), 8.0f, 1e-3f) << "carrying walks slower";
    run_to(187);
    EXPECT_EQ(&p1.inner_state(), &IdleState::TYPE) << "a carrier stands still at once";

    // Player2 takes it from Player1's hands and throws it away.
    run_to(279);
    EXPECT_TRUE(p1.properties->carrying);
    EXPECT_LT(distance(p1, p2), 2.0f);
    run_to(282);
    EXPECT_FALSE(p1.properties->carrying);
    ASSERT_TRUE(p2.properties->carrying);
    EXPECT_EQ(p2.sensor->carried_object(), box->self());
    run_to(302);
    EXPECT_FALSE(p2.properties->carrying);
    EXPECT_LT(box->get<phy::RigidBody>()->velocity().z, -10.0f) << "thrown the way Player2 faces";
    EXPECT_GT(box->get<phy::RigidBody>()->velocity().y, 0.0f);

    // The fight: Player2 keeps walking at Player1, who attacks whenever Player2 is close and
    // may be hit. Player3 stands beside Player1 and is never hit by its teammate.
    ASSERT_LT(distance(p1, p3), 2.5f) << "the teammate stands in reach of the attack";
    input::testing::set_left_stick(0, glm::vec2(0.0f, -1.0f));
    const glm::vec3 spawn = p2.health->spawn_position;
    std::vector<int> hearts_after_hits;
    std::vector<std::uint64_t> parked_frames;
    bool saw_knockback = false;
    bool saw_flash = false;
    bool was_parked = false;
    std::uint64_t parked_at = 0;
    const Renderable& p2_look = *p2.object->get_derived_from<Renderable>();
    for (std::uint64_t frame = 0; frame < 3000 && parked_frames.size() < 2; ++frame) {
        const bool in_reach = distance(p1, p2) < 2.2f;
        if (in_reach && !p2.properties->invulnerable && &p1.inner_state() != &AttackState::TYPE)
            input::testing::tap_key(Key::RETURN);
        const bool was_stunned = stunned(p2);
        const int hearts_before = p2.health->health;
        run_frame();
        if (stunned(p2) && !was_stunned && p2.position().x < 9000.0f) {
            hearts_after_hits.push_back(p2.health->health);
            EXPECT_LT(p2.health->health, hearts_before);
            saw_knockback = saw_knockback || p2.body->velocity().z > 50.0f;
        }
        saw_flash = saw_flash || (p2.properties->flashing && p2_look.color().r < 0.5f);
        const bool parked = p2.position().x > 9000.0f;
        if (parked && !was_parked)
            parked_at = game->frame();
        if (!parked && was_parked) {
            parked_frames.push_back(game->frame() - parked_at);
            EXPECT_LT(glm::length(p2.position() - spawn), 0.05f) << "back at its spawn point";
        }
        was_parked = parked;
        EXPECT_EQ(p3.health->health, 3);
        EXPECT_FALSE(stunned(p3));
        EXPECT_FALSE(stunned(p1));
    }
    EXPECT_TRUE(saw_knockback);
    EXPECT_TRUE(saw_flash);
    EXPECT_EQ(hearts_after_hits, (std::vector<int>{2, 1, 0, 2, 1, 0}));
    ASSERT_EQ(parked_frames.size(), 2u);
    // Parked the frame after the last heart; back after 0.2 s and the trip, one second longer
    // the second time.
    EXPECT_NEAR(static_cast<float>(parked_frames[0]), 72.0f, 1.0f);
    EXPECT_EQ(parked_frames[1] - parked_frames[0], 60u);
}

} // namespace
} // namespace test
