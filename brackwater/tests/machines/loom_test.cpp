/*
 * Tests the loom. First comes the pure sector test, which decides whether a stick tilt lies within
 * a quarter turn bounded by two turn directions. Then come the mini-game tests. Bringing wood
 * starts the game, which holds the player through the can_move, can_act and invulnerable flags.
 * Tilting the stick into the next quarter on each frame raises the progress, which also drains. A
 * full bar gives the refined wood to the player. An attack destroys the wood and resets the game.
 * SetUp caches the mini-game state object, so the test can tell whether the loom is playing by
 * comparing pointers.
 */
#include "machine_scene.h"

#include "materials/building.h"
#include "materials/building_material.h"
#include "materials/loom_mini_game_state.h"
#include "materials/loom_sm.h"
#include "materials/loom_wait_state.h"
#include "materials/stick_sector.h"
#include "player/idle_state.h"
#include "player/player_properties.h"

#include <corvane/audio/sound_emitter.h>

#include <array>
#include <vector>

namespace test {
namespace {

// Stick tilts in the middle of each sector, in the order of a clockwise turn.
constexpr std::array<glm::vec2, 4> QUARTERS{glm::vec2(0.7f, -0.7f), glm::vec2(-0.7f, -0.7f), glm::vec2(-0.7f, 0.7f),
                                            glm::vec2(0.7f, 0.7f)};

TEST(StickSector, EachSectorHoldsItsQuarterAndBothOfItsEdges)
{
    struct Case {
        glm::vec2 stick;
        int sector;
        bool inside;
    };
    const Case cases[] = {
        {{0.7f, -0.7f}, 0, true},  {{-0.7f, -0.7f}, 0, false}, {{0.7f, 0.7f}, 0, false},
        {{-0.7f, -0.7f}, 1, true}, {{-0.7f, 0.7f}, 2, true},   {{0.7f, 0.7f}, 3, true},
        {{0.7f, -0.7f}, 2, false}, // the opposite quarter
        {{1.0f, 0.0f}, 0, true},   {{1.0f, 0.0f}, 3, true},    // right closes sector 3 and opens 0
        {{0.0f, -1.0f}, 0, true},  {{0.0f, -1.0f}, 1, true},   // straight down belongs to both
        {{0.0f, -1.0f}, 2, false}, {{0.0f, 0.0f}, 0, false},   // a stick at rest is in none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stick (" << c.stick.x << ", " << c.stick.y << ") sector " << c.sector);
        // Sector k runs from STICK_TURN_DIRECTIONS[k] to STICK_TURN_DIRECTIONS[(k+1)%4]. The wrap
        // makes sector 3 end where sector 0 begins.
        const glm::vec2 from = STICK_TURN_DIRECTIONS[c.sector];
        const glm::vec2 to = STICK_TURN_DIRECTIONS[(c.sector + 1) % 4];
        EXPECT_EQ(stick_in_sector(c.stick, from, to), c.inside);
    }
}

class LoomTest : public MachineScene {
protected:
    void SetUp() override
    {
        MachineScene::SetUp();
        load("workshop.json");
        p = player("Player1");
        loom_object = &object("Loom");
        loom = loom_object->get<LoomSM>();
        game_state = loom->get_state<LoomMiniGameState>();
    }

    // The comparison is by pointer, so it holds only while the loom is in the cached mini-game
    // state object.
    bool playing() const { return loom->get_current_state() == game_state; }

    void start_game()
    {
        bring(p, *loom_object, MaterialType::wood);
        // This ASSERT leaves only start_game on failure. The calling test goes on and fails on its
        // own checks.
        ASSERT_LE(frames_until([&] { return playing(); }, 30), 30u);
    }

    PlayerAtHand p;
    core::GameObject* loom_object = nullptr;
    LoomSM* loom = nullptr;
    LoomMiniGameState* game_state = nullptr;
};

TEST_F(LoomTest, TurningTheStickRefinesTheWoodIntoThePlayersHands)
{
    Building& house = house_wanting(MaterialType::refined_wood);
    start_game();
    const core::ObjectPtr wood = loom->held_material;
    EXPECT_EQ(loom->player, p.properties);
    EXPECT_FALSE(p.properties->can_move);
    EXPECT_FALSE(p.properties->can_act);
    EXPECT_TRUE(p.properties->invulnerable);
    // Only the three flags change. The player's own state machine stays idle throughout.
    EXPECT_EQ(&p.inner_state(), &IdleState::TYPE) << "the loom holds the player with the flags alone";
    const audio::PlayingSound* sound = game_state->progress_sound;
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->is_looping());

    // Every frame a quarter further: +7 a frame against a drain of 1, so 17 quarters.
    int quarters = 0;
    // The cap of 40 stops the loop if the game never ends. Each scoring frame nets 7 − 1 = 6, so
    // 16 quarters give 96, under 100, and the 17th gives 102, which finishes.
    while (playing() && quarters < 40) {
        set_stick(p, QUARTERS[quarters % 4]);
        run_frame();
        ++quarters;
        if (quarters == 1) {
            EXPECT_FLOAT_EQ(sound->pitch(), 0.5f) << "the game starts at the lowest pitch";
        }
    }
    // The stick is reset to rest so that no later frame keeps scoring.
    set_stick(p, {0.0f, 0.0f});
    EXPECT_EQ(quarters, 17);
    EXPECT_EQ(p.carried(), wood.get()) << "the product is in the player's hands";
    EXPECT_EQ(wood->get<BuildingMaterial>()->mMaterialType, MaterialType::refined_wood);
    ASSERT_EQ(events.transformed.size(), 1u);
    EXPECT_EQ(events.transformed[0].type, MaterialType::wood);
    EXPECT_TRUE(p.properties->can_move);
    EXPECT_TRUE(p.properties->can_act);
    EXPECT_FALSE(p.properties->invulnerable);
    EXPECT_EQ(loom->player, nullptr);
    // The loom clears its handle to the progress sound when the game ends.
    EXPECT_EQ(game_state->progress_sound, nullptr) << "the progress sound stopped";

    deliver_to_house(p);
    EXPECT_FALSE(wood);
    EXPECT_EQ(house.level, 1);
}

TEST_F(LoomTest, OnlyTheNextQuarterScoresAndTheDrainGoesOnMeanwhile)
{
    start_game();
    std::vector<float> progress;
    const auto frame_with = [&](const glm::vec2& stick) {
        set_stick(p, stick);
        run_frame();
        progress.push_back(game_state->progress);
    };
    // Straight down is the edge between the first two sectors: it scores twice running.
    frame_with({0.0f, -1.0f});
    // Traced progress: the first frame gives 7. The second straight-down frame scores again,
    // giving 7 + 7 − 1 = 13. The third is no longer the next sector, so it only drains and gives
    // 12. QUARTERS[2] then scores once, giving 18, and holding it drains to 17. Rest drains again,
    // giving 16.
    frame_with({0.0f, -1.0f});
    frame_with({0.0f, -1.0f});
    EXPECT_EQ(game_state->sector, 2);
    // A stick held still in its quarter scores once, then drains like a stick at rest.
    frame_with(QUARTERS[2]);
    frame_with(QUARTERS[2]);
    frame_with({0.0f, 0.0f});
    EXPECT_EQ(progress, (std::vector<float>{7.0f, 13.0f, 12.0f, 18.0f, 17.0f, 16.0f}));
    EXPECT_EQ(game_state->sector, 3) << "the stick at rest leaves the sector";

    // The pitch follows the drained progress: 0.5 + 1.5 x 15 / 100.
    frame_with({0.0f, 0.0f});
    // One more frame at rest drains 16 to 15, so the pitch is 0.5 + 1.5·0.15 = 0.725.
    EXPECT_FLOAT_EQ(game_state->progress_sound->pitch(), 0.5f + 1.5f * 15.0f / 100.0f);
}

TEST_F(LoomTest, AnAttackDestroysTheMaterialAndFreesThePlayer)
{
    start_game();
    const core::ObjectPtr wood = loom->held_material;
    set_stick(p, QUARTERS[0]);
    // One scoring frame makes the progress non-zero, so the check for a reset after the attack
    // shows something.
    run_frame();
    set_stick(p, {0.0f, 0.0f});
    press(p, Button::X);
    run_frame();
    EXPECT_FALSE(wood);
    EXPECT_EQ(&loom->get_current_state()->type(), &LoomWaitState::TYPE);
    EXPECT_TRUE(p.properties->can_move);
    EXPECT_TRUE(p.properties->can_act);
    EXPECT_FALSE(p.properties->invulnerable);
    EXPECT_FLOAT_EQ(game_state->progress, 0.0f);
    EXPECT_TRUE(events.transformed.empty());
    // The attack plays at least one sound on the loom's emitter.
    EXPECT_FALSE(loom->sound_emitter->history().empty());
    EXPECT_EQ(game_state->progress_sound, nullptr);

    // The loom waits for a new material.
    start_game();
    EXPECT_EQ(loom->player, p.properties);
}

} // namespace
} // namespace test
