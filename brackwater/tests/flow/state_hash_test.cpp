/*
 * Checks that the game's state hash notices each of eight run-time changes to a Meadow round: a
 * building's level, a delivered material, the round clock, a state-machine state, an inner
 * machine's state, a pick-up, a player flag and stamina. Each case rebuilds the scene, takes a
 * baseline hash after one frame, applies its change and expects a different hash.
 */
#include "flow_scene.h"
#include "state_hash.h"

#include "flow/gameloop.h"
#include "materials/building.h"
#include "player/attack_state.h"
#include "player/stunned_state.h"

#include <corvane/core/archetype.h>
#include <corvane/resource/manager.h>

#include <functional>

namespace test {
namespace {

using StateHashTest = FlowScene;

// The determinism check compares state hashes, so each of these changes must show in the hash,
// although no property holds it.
TEST_F(StateHashTest, SeesTheRunTimeStateOfTheRound)
{
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"a building rises", [this] { component<Building>("RedBuilding").level += 1; }},
        {"a material is delivered",
         [this] { component<Building>("BlueBuilding").recipe.mElements[0].delivered = true; }},
        {"the clock runs", [this] { component<Gameloop>("Timer").elapsed += 0.5f; }},
        {"a player is stunned", [this] { player("Player1").machine->change_state<StunnedState>(); }},
        {"a player attacks", [this] { player("Player2").free_movement->inner_machine().change_state<AttackState>(); }},
        {"a player picks up", [this] { player("Player3").sensor->pick(main().find_object("Loose")); }},
        {"a player may move", [this] { player("Player4").properties->can_move = true; }},
        {"a player tires", [this] { player("Player1").stamina->stamina -= 10.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // TearDown before SetUp gives up the previous case's game, so every change is measured
        // against an untouched scene rather than one that earlier cases already altered.
        TearDown();
        SetUp();
        load("Meadow");
        const auto material = resource::manager::get<core::Archetype>("Material");
        // The loose material gives the pick-up case an object to take; it exists before the
        // baseline, so only the pick-up itself differs.
        main().add_object_from_archetype(material, glm::vec3(0.0f, 0.5f, -20.0f))->set_name("Loose");
        run_frame();
        const std::uint64_t before = state_hash(*game);
        // Hashing twice without a change must agree; otherwise an unequal hash after the change
        // would prove nothing.
        EXPECT_EQ(state_hash(*game), before) << "the same game gives the same hash";
        c.apply();
        EXPECT_NE(state_hash(*game), before);
    }
}

} // namespace
} // namespace test
