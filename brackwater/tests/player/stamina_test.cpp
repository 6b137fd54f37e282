/*
 * Tests player stamina on the one-player level. Running drains it and running it out exhausts the
 * player. An attack costs thirty, and regeneration pauses while one lasts. The bar's sprites grey,
 * fade and hide as stamina changes. SetUp adds a listener object whose EventLog records end-of-run
 * and grey/green stamina events in arrival order, then runs 40 frames. The tests press keys
 * through the input testing interface, advance frames, and read the player's components and the
 * bar sprites. Between cases they reset stamina, carrying, exhaustion or velocity by writing the
 * fields directly.
 */
#include "player_scene.h"

#include "player/attack_state.h"
#include "player/gray_stamina_end.h"
#include "player/gray_stamina_start.h"

#include <corvane/event/event_handler.h>
#include <corvane/graphics/sprite.h>
#include <corvane/input/testing.h>
#include <corvane/space/space.h>

#include <string>
#include <vector>

namespace test {
namespace {

// Listens to the run and exhaustion events of every player, in the order they arrive.
class EventLog : public core::Component {
public:
    static const rtti::Type TYPE;
    const rtti::Type& type() const override { return TYPE; }
    // Uses owner(), so it can only be called once the component sits on an object; SetUp calls it
    // straight after adding it.
    void listen()
    {
        owner().event_handler().register_handler(&EventLog::on_end, this);
        owner().event_handler().register_handler(&EventLog::on_grey, this);
        owner().event_handler().register_handler(&EventLog::on_green, this);
    }
    // Entries read like "end Player1", so a test can compare the whole sequence against a vector
    // of strings.
    void on_end(const gameEvents::EndRunningEvent& e) { entries.push_back(std::string("end ") + e.player_name); }
    void on_grey(const gameEvents::GrayStaminaStart& e) { entries.push_back(std::string("grey ") + e.player_name); }
    void on_green(const gameEvents::GrayStaminaEnd& e) { entries.push_back(std::string("green ") + e.player_name); }
    std::vector<std::string> entries;
};
// Registered under a test-only name as a Component subtype, so type() has an rtti entry to return.
const rtti::Type EventLog::TYPE{"StaminaTestEventLog", typeid(EventLog), &core::Component::TYPE};

class StaminaTest : public PlayerScene {
protected:
    void SetUp() override
    {
        PlayerScene::SetUp();
        load("one_player.json");
        p = player("Player1");
        core::GameObject& listener = game->main_space().add_object("Listener");
        // Added without initialization; the returned pointer is cast back to EventLog so listen
        // can be called on it.
        log = static_cast<EventLog*>(listener.add_uninitialized(std::make_unique<EventLog>()));
        log->listen();
        run_frames(40);
    }

    Sprite& bar(const char* prefix) const
    {
        // Finds the sprite named prefix plus "Player1" under the feedback object and dereferences
        // it unchecked, so a missing child crashes rather than failing.
        return *object(PlayerStamina::FEEDBACK_NAME).find_child_by_name(prefix + std::string("Player1"))->get<Sprite>();
    }
    // Horizontal speed only: vertical velocity is left out of the walking-speed checks.
    float speed() const { return glm::length(glm::vec2(p.body->velocity().x, p.body->velocity().z)); }
    void attack()
    {
        input::testing::tap_key(Key::RETURN);
        // One frame after the tap lets the state machine react before the test reads the state.
        run_frame();
    }

    PlayerParts p;
    EventLog* log = nullptr;
};

TEST_F(StaminaTest, RunningDrainsItAndRunningItOutLeavesTheWalkingSpeed)
{
    struct Case {
        bool carrying;
        std::uint64_t frames; // from full to exhausted: 100 / 30 per second, or 100 / 50
    };
    for (const Case c : {Case{false, 201}, Case{true, 120}}) {
        SCOPED_TRACE(c.carrying);
        p.stamina->stamina = p.stamina->max_stamina;
        p.properties->carrying = c.carrying;
        log->entries.clear();
        input::testing::press_key(Key::G);
        input::testing::press_key(Key::W);
        run_frame();
        EXPECT_TRUE(p.free_movement->running);
        EXPECT_TRUE(p.stamina->running);
        // The 1 + counts the run_frame that started the run along with the frames frames_until
        // waits.
        EXPECT_EQ(1 + frames_until([&] { return p.stamina->exhausted; }), c.frames);
        EXPECT_EQ(p.stamina->stamina, 0.0f);
        // Grey comes before end: exhaustion happens first, then the run stops and the walking
        // speed applies.
        EXPECT_EQ(log->entries, (std::vector<std::string>{"grey Player1", "end Player1"}))
            << "exhausted, then the run ends: the walking speeds win";
        EXPECT_EQ(p.free_movement->current_velocity, p.free_movement->mWalkVelocity);

        // Grey and dimmed until the stamina is full again; no run meanwhile, run held or not.
        EXPECT_EQ(bar(PlayerStamina::FILL_PREFIX).color(), math::Color::grey(0.5f, 1.0f));
        EXPECT_EQ(bar(PlayerStamina::FRAME_PREFIX).color().a, 0.5f);
        EXPECT_EQ(bar(PlayerStamina::BACK_PREFIX).color().a, 0.5f);
        // The lambda also checks, on every frame of recovery, that there is no run and no speed
        // above walking.
        const std::uint64_t recovery = frames_until([&] {
            EXPECT_FALSE(p.free_movement->running);
            EXPECT_LE(speed(), p.free_movement->mWalkVelocity + 1e-3f);
            return !p.stamina->exhausted;
        });
        EXPECT_EQ(recovery, 201u) << "30 per second back to 100";
        EXPECT_EQ(bar(PlayerStamina::FILL_PREFIX).color(), math::Color::green(1.0f));
        EXPECT_EQ(log->entries.back(), "green Player1");
        run_frame();
        EXPECT_TRUE(p.free_movement->running) << "the held run starts again";
        input::testing::release_key(Key::G);
        input::testing::release_key(Key::W);
        // Releasing the keys, clearing carrying and running 30 frames lets the next case start
        // from a stand.
        p.properties->carrying = false;
        run_frames(30);
    }
}

TEST_F(StaminaTest, HoldingRunOnTheSpotNeitherDrainsNorStopsRegeneration)
{
    // Standing still with G held: 50 plus 30 a second over 60 frames gives the expected 80.
    p.stamina->stamina = 50.0f;
    input::testing::press_key(Key::G);
    run_frames(60);
    EXPECT_NEAR(p.stamina->stamina, 80.0f, 0.01f);
}

TEST_F(StaminaTest, AnAttackCostsThirtyAndOnlyBelowZeroExhausts)
{
    struct Case {
        float before;
        bool exhausted;
    };
    // Boundaries: 30 ends at exactly 0 and is not exhausted, while 29 would go below zero, is
    // clamped to 0 and exhausts.
    const Case cases[] = {{100.0f, false}, {31.0f, false}, {30.0f, false}, {29.0f, true}, {20.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        p.stamina->stamina = c.before;
        log->entries.clear();
        attack();
        ASSERT_EQ(&p.inner_state(), &AttackState::TYPE);
        EXPECT_EQ(p.stamina->stamina, std::max(c.before - 30.0f, 0.0f));
        EXPECT_EQ(p.stamina->exhausted, c.exhausted);
        // An exhausting attack logs only the grey entry; no run was going, so no end entry
        // follows.
        EXPECT_EQ(log->entries.size(), c.exhausted ? 1u : 0u) << "an attack standing still ends no run";
        if (c.exhausted) {
            EXPECT_EQ(p.free_movement->current_velocity, p.free_movement->mSlowVelocity);
        }
        // Waits out the attack, then clears exhaustion and restores the walking speed so each case
        // starts alike.
        run_frames(70);
        p.stamina->exhausted = false;
        p.free_movement->current_velocity = p.free_movement->mWalkVelocity;
    }
}

TEST_F(StaminaTest, NoAttackWhileExhaustedAndNoRegenerationDuringOne)
{
    p.stamina->stamina = 50.0f;
    attack();
    ASSERT_EQ(&p.inner_state(), &AttackState::TYPE);
    run_frames(40);
    // 50 minus 30 leaves 20, which stays unchanged for 40 frames while the attack lasts.
    EXPECT_EQ(p.stamina->stamina, 20.0f) << "the attack holds the regeneration";
    run_frames(40);
    EXPECT_GT(p.stamina->stamina, 20.0f) << "after the attack it regenerates";

    // 10 minus 30 goes below zero, so this attack exhausts the player.
    p.stamina->stamina = 10.0f;
    attack();
    EXPECT_TRUE(p.stamina->exhausted);
    run_frames(70);
    attack();
    EXPECT_NE(&p.inner_state(), &AttackState::TYPE) << "exhausted players cannot attack";
    frames_until([&] { return !p.stamina->exhausted; });
    // After exhaustion ends, the extra frames let stamina climb before the next attack is tried.
    run_frames(35);
    attack();
    EXPECT_EQ(&p.inner_state(), &AttackState::TYPE);
}

TEST_F(StaminaTest, TheBarHidesTwoSecondsAfterFullAndReturnsWhenUsed)
{
    attack();
    frames_until([&] { return p.stamina->stamina == p.stamina->max_stamina; });
    // Full from this frame on: the back goes at 2 s, the fill and frame fade over 0.5 s.
    EXPECT_EQ(frames_until([&] { return bar(PlayerStamina::BACK_PREFIX).color().a == 0.0f; }), 120u);
    EXPECT_EQ(bar(PlayerStamina::FILL_PREFIX).color().a, 1.0f);
    run_frames(15);
    // Fifteen frames into the half-second fade, the fill and frame sit near half alpha.
    EXPECT_NEAR(bar(PlayerStamina::FILL_PREFIX).color().a, 0.5f, 0.02f);
    EXPECT_NEAR(bar(PlayerStamina::FRAME_PREFIX).color().a, 0.5f, 0.02f);
    run_frames(15);
    EXPECT_LE(bar(PlayerStamina::FILL_PREFIX).color().a, 0.01f);

    attack();
    for (const char* prefix : {PlayerStamina::FILL_PREFIX, PlayerStamina::FRAME_PREFIX, PlayerStamina::BACK_PREFIX})
        EXPECT_EQ(bar(prefix).color().a, 1.0f) << prefix;
    // The fill shrinks to the part left: 70 of 100.
    EXPECT_NEAR(object(PlayerStamina::FEEDBACK_NAME).find_child_by_name("S_Player1")->transform().scale.x,
                0.7f * p.stamina->fill_width, 1e-5f);
}

} // namespace
} // namespace test
