/*
 * Tests player combat and health in the arena and one-player scenes. AttackTest places three
 * players in a row and drives attacks with taps of Enter. It watches each machine's outer state
 * (stunned or free movement) and inner state (attack, idle, working), the attack's spawned
 * objects, health, invulnerability and the stunned colour flicker. HealthTest hits the lone player
 * through take_damage and reads the heart sprites under the stamina feedback object. It also
 * follows the death effect's trip back to the spawn point and the dead player's parking far along
 * +x.
 */
#include "player_scene.h"

#include "items/explosion.h"
#include "player/attack_collider.h"
#include "player/attack_state.h"
#include "player/idle_state.h"
#include "player/player_attack_particle_movement.h"
#include "player/stunned_state.h"
#include "player/working_state.h"

#include <corvane/collision/box_collider.h>
#include <corvane/event/dispatcher.h>
#include <corvane/graphics/particle_emitter.h>
#include <corvane/graphics/renderable.h>
#include <corvane/graphics/sprite.h>
#include <corvane/input/testing.h>
#include <corvane/space/space.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <functional>
#include <string>

namespace test {
namespace {

// Player1 (red, keyboard) stands between its teammate Player3 on its -x side and the blue
// Player2 on its +x side, close enough for its attack collider to reach both.
class AttackTest : public PlayerScene {
protected:
    void SetUp() override
    {
        PlayerScene::SetUp();
        input::testing::connect(0);
        input::testing::connect(1);
        run_frame();
        load("arena.json");
        attacker = player("Player1");
        opponent = player("Player2");
        teammate = player("Player3");
        // Player1 must be left without a controller, because every attack here is a key tap.
        ASSERT_FALSE(attacker.input->controller);
        attacker.object->transform().position = glm::vec3(0.0f, 1.0f, 0.0f);
        opponent.object->transform().position = glm::vec3(1.6f, 1.0f, 0.0f);
        teammate.object->transform().position = glm::vec3(-1.6f, 1.0f, 0.0f);
        run_frames(40);
    }

    // Attacks with Enter and runs the attack to its end.
    void attack()
    {
        input::testing::tap_key(Key::RETURN);
        run_frame();
        // An ASSERT inside this helper returns only from attack(), not from the test, so the
        // caller carries on.
        ASSERT_EQ(&attacker.inner_state(), &AttackState::TYPE);
        frames_until([&] { return &attacker.inner_state() != &AttackState::TYPE; });
    }
    // Counts objects holding a component of the given type, skipping those already marked for
    // destruction. An object destroyed this frame therefore no longer counts.
    std::size_t live_objects_with(const rtti::Type& type) const
    {
        std::size_t count = 0;
        for (const auto& object : game->main_space().objects())
            if (!object->is_destroying() && object->get(type))
                ++count;
        return count;
    }

    PlayerParts attacker;
    PlayerParts opponent;
    PlayerParts teammate;
};

TEST_F(AttackTest, TheColliderKnocksBackAndHurtsTheOpponentOnceAndNeverATeammate)
{
    input::testing::tap_key(Key::RETURN);
    run_frame();
    ASSERT_EQ(&attacker.inner_state(), &AttackState::TYPE);
    const std::uint64_t hit = frames_until([&] { return &opponent.outer_state() == &StunnedState::TYPE; }, 60);
    ASSERT_LE(hit, 60u);
    // While the attack runs, exactly one hit collider and one particle mover exist.
    EXPECT_EQ(live_objects_with(AttackCollider::TYPE), 1u);
    EXPECT_EQ(live_objects_with(PlayerAttackParticleMovement::TYPE), 1u);
    EXPECT_GT(opponent.body->velocity().x, 0.0f) << "pushed away from the attacker";
    // Health starts at 3, as the teammate check shows. One hit takes it to 2 and makes the
    // opponent invulnerable.
    EXPECT_EQ(opponent.health->health, 2);
    EXPECT_TRUE(opponent.properties->invulnerable);

    frames_until([&] { return &attacker.inner_state() != &AttackState::TYPE; });
    EXPECT_EQ(opponent.health->health, 2) << "one attack hits a player once";
    EXPECT_EQ(teammate.health->health, 3);
    EXPECT_EQ(&teammate.outer_state(), &FreeMovementState::TYPE);
    // The opponent started at x = 1.6 and must have slid past 3.
    EXPECT_GT(opponent.position().x, 3.0f) << "the knockback slides the opponent away";
    // One more frame lets the ended attack's objects finish destroying.
    run_frame();
    EXPECT_EQ(live_objects_with(AttackCollider::TYPE), 0u) << "the attack's objects go with it";
    EXPECT_EQ(live_objects_with(PlayerAttackParticleMovement::TYPE), 0u);
}

TEST_F(AttackTest, StunnedFlashingAndWorkingPlayersAreNotHit)
{
    struct Case {
        const char* what;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"stunned", [&] { opponent.machine->knockback(opponent.position(), 0.0f); }},
        {"flashing",
         [&] {
             // With the timer at 0 of a 5 s flash, the opponent keeps flashing through the whole
             // attack.
             opponent.properties->flashing = true;
             opponent.properties->flash_timer = 0.0f;
             opponent.properties->flash_duration = 5.0f;
         }},
        {"working", [&] { opponent.free_movement->inner_machine().change_state(WorkingState::TYPE); }},
        // A ghost collider alone (what working makes of the player) is enough.
        {"ghost", [&] { opponent.object->get<collision::BoxCollider>()->set_ghost(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        attack();
        EXPECT_EQ(opponent.health->health, 3);
        // Resets everything the cases change, then waits for free movement. The opponent is then
        // put back at x = 1.6 and the attacker's stamina refilled, so each case starts from
        // SetUp's layout.
        opponent.object->get<collision::BoxCollider>()->set_ghost(false);
        opponent.properties->flashing = false;
        opponent.properties->invulnerable = false;
        opponent.free_movement->inner_machine().change_state(IdleState::TYPE);
        frames_until([&] { return &opponent.outer_state() == &FreeMovementState::TYPE; });
        // Cleared again after the wait, because a stun's end turns flashing on, as the flicker
        // test shows.
        opponent.properties->flashing = false;
        opponent.properties->invulnerable = false;
        opponent.object->transform().position = glm::vec3(1.6f, 1.0f, 0.0f);
        attacker.stamina->stamina = attacker.stamina->max_stamina;
        run_frames(2);
    }
}

// A knockback during an attack leaves the inner machine in the attack, without updates, for
// the whole stun: the attack still counts as under way, so the stamina does not grow back.
// The stun's end switches the inner machine, and that ends the attack.
TEST_F(AttackTest, AnAttackCutByAStunWaitsInItsStateAndEndsWithTheStun)
{
    // The other players are moved far away, so only the attacker's own stun matters.
    opponent.object->transform().position = glm::vec3(30.0f, 1.0f, 0.0f);
    teammate.object->transform().position = glm::vec3(-30.0f, 1.0f, 0.0f);
    run_frame();
    input::testing::tap_key(Key::RETURN);
    run_frames(10);
    ASSERT_EQ(&attacker.inner_state(), &AttackState::TYPE);
    const float left = attacker.stamina->stamina;
    // Ten frames into the attack, stamina is exactly max minus the attack cost, which is why
    // equality is asserted.
    ASSERT_EQ(left, attacker.stamina->max_stamina - attacker.stamina->attack_cost);

    // A knockback of strength 20 from a point 1 unit along +x.
    attacker.machine->knockback(attacker.position() + glm::vec3(1.0f, 0.0f, 0.0f), 20.0f);
    ASSERT_EQ(&attacker.outer_state(), &StunnedState::TYPE);
    // The counter starts at the 10 frames already spent in the attack. Past 70 frames, no hit
    // collider may remain.
    std::uint64_t since_attack = 10;
    const std::uint64_t stun = frames_until(
        [&] {
            // The waiting attack's hit collider does not outlast an attack's length.
            if (++since_attack > 70) {
                EXPECT_EQ(live_objects_with(AttackCollider::TYPE), 0u) << "frame " << since_attack;
            }
            if (&attacker.outer_state() != &StunnedState::TYPE)
                return true;
            EXPECT_EQ(&attacker.inner_state(), &AttackState::TYPE);
            EXPECT_TRUE(attacker.stamina->attacking);
            EXPECT_EQ(attacker.stamina->stamina, left) << "no regeneration during the attack";
            return false;
        },
        120);
    // 84 frames is 1.4 s at 60 frames per second.
    EXPECT_NEAR(static_cast<double>(stun), 84.0, 1.0) << "1.4 s";
    EXPECT_EQ(&attacker.inner_state(), &IdleState::TYPE);
    EXPECT_FALSE(attacker.stamina->attacking);
    run_frame();
    // Regeneration shows only one frame after the stun ends.
    EXPECT_GT(attacker.stamina->stamina, left) << "the attack is over: regeneration resumes";
    EXPECT_EQ(live_objects_with(AttackCollider::TYPE), 0u) << "the attack's objects go with it";
}

TEST_F(AttackTest, AStunnedPlayerFlickersGreyThenFlashesAndEndsWhite)
{
    input::testing::tap_key(Key::RETURN);
    frames_until([&] { return &opponent.outer_state() == &StunnedState::TYPE; }, 60);
    // Reads whatever Renderable the opponent carries.
    const Renderable& look = *opponent.object->get_derived_from<Renderable>();
    float darkest = 1.0f;
    // Red equal to blue keeps the flicker grey, and its darkest red must fall below 0.05.
    frames_until([&] {
        darkest = std::min(darkest, look.color().r);
        EXPECT_EQ(look.color().r, look.color().b);
        return &opponent.outer_state() == &FreeMovementState::TYPE;
    });
    EXPECT_LT(darkest, 0.05f) << "the grey flicker reaches black";
    EXPECT_TRUE(opponent.properties->flashing);
    EXPECT_EQ(opponent.properties->flash_frequency, 1.5f) << "half the flicker frequency";
    run_frames(20);
    // Twenty frames into flashing, the colour is no longer near white.
    EXPECT_LT(look.color().r, 0.9f);
    frames_until([&] { return !opponent.properties->flashing; });
    // Once flashing ends, the colour is exactly white and the opponent is no longer invulnerable.
    EXPECT_EQ(look.color(), math::Color::white(1.0f));
    EXPECT_FALSE(opponent.properties->invulnerable);
}

class HealthTest : public OnePlayerScene {
protected:
    Sprite& heart(int index) const
    {
        // Hearts are named H1 to H3 under H_Player1, beneath the stamina feedback object; index 0
        // is H1.
        const std::string name = std::string("H").append(std::to_string(index + 1));
        const core::GameObject* hearts = object(PlayerStamina::FEEDBACK_NAME).find_child_by_name("H_Player1");
        return *hearts->find_child_by_name(name)->get<Sprite>();
    }
    // A dead player is kept beyond x = 9000 until it comes back.
    bool parked() const { return p.position().x > 9000.0f; }
    std::size_t death_effects() const
    {
        std::size_t count = 0;
        for (const auto& object : game->main_space().objects())
            if (!object->is_destroying() && object->name() == "PlayerDeathEffect")
                ++count;
        return count;
    }
};

TEST_F(HealthTest, EachHitHidesTheLastHeartAndSevenQuietSecondsBringThemBack)
{
    // Hits hide hearts from the last one: index 2 first, then index 1.
    p.health->take_damage(1);
    EXPECT_FALSE(heart(2).is_visible());
    EXPECT_TRUE(heart(1).is_visible());
    p.health->take_damage(1);
    EXPECT_FALSE(heart(1).is_visible());
    EXPECT_TRUE(heart(0).is_visible());
    // 420 frames, 7 s at 60 frames per second, without damage bring health and every heart back.
    run_frames(420);
    EXPECT_EQ(p.health->health, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(heart(i).is_visible()) << i;
}

TEST_F(HealthTest, FullHeartsFadeAfterTwoAndAHalfSecondsAndShowAgainOnAHit)
{
    p.health->take_damage(1);
    run_frames(420);
    ASSERT_EQ(p.health->health, 3);
    // After health is restored, 118 frames keep full opacity. 32 more, 150 in all or 2.5 s, fade
    // every heart to 0.01 or less.
    run_frames(118);
    EXPECT_EQ(heart(0).color().a, 1.0f);
    run_frames(32);
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(heart(i).color().a, 0.01f) << i;
    // A hit brings every heart back to full opacity at once, without running a frame.
    p.health->take_damage(1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(heart(i).color().a, 1.0f) << i;
}

TEST_F(HealthTest, TheLastHeartKillsAndEachDeathBringsThePlayerBackOneSecondLater)
{
    const glm::vec3 spawn = p.position();
    struct Case {
        // 0.2 s wait plus the trip (1 s, then 2 s), the death's frame included; a frame more when
        // the float steps add up to a hair under the seconds
        std::uint64_t frames_away;
    };
    // Twelve frames of wait plus a 1 s trip of 60 frames make 72. The second death's 2 s trip
    // gives 12 + 120 = 132.
    for (const Case c : {Case{72}, Case{132}}) {
        SCOPED_TRACE(c.frames_away);
        p.object->transform().position = glm::vec3(5.0f, 1.0f, 5.0f);
        for (int hit = 0; hit < 3; ++hit)
            p.health->take_damage(1);
        // The death is handled in the frame after the third hit: the player is parked, health is
        // full at once and one effect exists.
        run_frame();
        ASSERT_TRUE(parked());
        EXPECT_EQ(p.health->health, 3) << "full hearts at once";
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(heart(i).is_visible()) << i;
        EXPECT_EQ(death_effects(), 1u);
        EXPECT_NEAR(static_cast<double>(1 + frames_until([&] { return !parked(); })), c.frames_away, 1.0);
        EXPECT_LT(glm::length(p.position() - spawn), 0.05f);
        EXPECT_EQ(p.body->velocity(), glm::vec3(0.0f));
        EXPECT_EQ(death_effects(), 1u) << "the effect stays 0.2 s more";
        run_frames(14);
        EXPECT_EQ(death_effects(), 0u);
    }
}

TEST_F(HealthTest, ADeathEffectsTripShorterThanAFrameArrivesInOne)
{
    struct Case {
        float seconds;
        bool arrived; // two frames into the trip
    };
    // Trips as short as 1e-45 s must arrive within a frame at a finite position. A 0.1 s trip
    // takes 6 frames, so two frames in it has not arrived.
    const Case cases[] = {{1e-39f, true}, {1e-45f, true}, {0.1f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        p.health->mEmitterMovementDuration = c.seconds;
        p.health->mDeathPenalty = 0.0f;
        p.object->transform().position = glm::vec3(5.0f, 1.0f, 5.0f);
        p.health->take_damage(3);
        run_frame();
        const core::ObjectPtr effect = game->main_space().find_object("PlayerDeathEffect");
        ASSERT_TRUE(effect);
        run_frames(12 + 2); // its first wait of 0.2 s, then the trip
        const glm::vec3 at = effect->transform().position;
        ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
        EXPECT_EQ(glm::distance(at, p.health->spawn_position) < 1e-4f, c.arrived);
        run_frames(60); // the player back, the effect gone
    }
}

TEST_F(HealthTest, ADyingPlayerDropsWhatItCarriesInPlace)
{
    core::GameObject& box = add_object(R"({"name": "Box",
        "transform": {"position": [0, 0.5, 1.5], "scale": [1, 1, 1], "rotation": [1, 0, 0, 0]},
        "components": [{"type": "PickAble"}, {"type": "RigidBody"}, {"type": "BoxCollider"}]})");
    run_frames(2);
    // Space picks up the box that stands 1.5 along z from the player.
    input::testing::tap_key(Key::SPACE);
    run_frame();
    ASSERT_TRUE(p.properties->carrying);
    const glm::vec3 held_at = box.transform().position;
    p.health->take_damage(3);
    run_frame();
    EXPECT_FALSE(p.properties->carrying);
    // The box stays in x and z where it was held and gets no z speed: it is dropped in place, not
    // thrown.
    EXPECT_NEAR(box.transform().position.x, held_at.x, 1e-4f);
    EXPECT_NEAR(box.transform().position.z, held_at.z, 1e-4f);
    EXPECT_NEAR(box.get<phy::RigidBody>()->velocity().z, 0.0f, 1e-4f);
}

TEST_F(HealthTest, AnExplosionInsideItsRadiusKillsWhateverTheHearts)
{
    const glm::vec3 at = p.object->world_transform().position;
    // An explosion exactly the radius away leaves the player untouched. At 4.9 away it kills from
    // full health, hides every heart, and the player is parked one frame later.
    event::dispatcher::dispatch(Explosion(at + glm::vec3(0.0f, 0.0f, 5.0f), 40.0f, 5.0f, core::ObjectPtr()));
    EXPECT_EQ(p.health->health, 3) << "exactly at the radius: nothing";
    event::dispatcher::dispatch(Explosion(at + glm::vec3(0.0f, 0.0f, 4.9f), 40.0f, 5.0f, core::ObjectPtr()));
    EXPECT_LE(p.health->health, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(heart(i).is_visible()) << i;
    run_frame();
    EXPECT_TRUE(parked());
}

} // namespace
} // namespace test
