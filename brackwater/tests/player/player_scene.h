#pragma once

#include "player/free_movement_state.h"
#include "player/health_system.h"
#include "player/player_input.h"
#include "player/player_movement_sm.h"
#include "player/player_pick_throw.h"
#include "player/player_properties.h"
#include "player/player_stamina.h"

#include <corvane/core/game_object.h>
#include <corvane/physics/rigid_body.h>
#include <corvane/space/game.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace test {

// One player's parts, reached by the test the way the game reaches them.
struct PlayerParts {
    core::GameObject* object = nullptr;
    PlayerInput* input = nullptr;
    PlayerProperties* properties = nullptr;
    PlayerMovementSM* machine = nullptr;
    FreeMovementState* free_movement = nullptr;
    PlayerStamina* stamina = nullptr;
    HealthSystem* health = nullptr;
    phy::RigidBody* body = nullptr;
    Player_Pick_Throw* sensor = nullptr;

    const glm::vec3& position() const { return object->transform().position; }
    // The current state of the outer and of the inner machine.
    const rtti::Type& outer_state() const;
    const rtti::Type& inner_state() const;
};

// A game over the main data folder, with a level built from a JSON file of the player
// fixtures. Every test starts with clean input, resources and team-selection globals.
class PlayerScene : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // Builds the fixture's objects into the main space and initialises them.
    void load(std::string_view fixture);
    // Also builds one more object from a JSON object text (after the fixture's).
    core::GameObject& add_object(const std::string& json_text);
    void run_frames(std::uint64_t count);
    // Runs frames until the condition holds; the number of frames run, or limit + 1 when it
    // never did.
    template <class Condition>
    std::uint64_t frames_until(Condition condition, std::uint64_t limit = 1000)
    {
        for (std::uint64_t frame = 1; frame <= limit; ++frame) {
            run_frame();
            if (condition())
                return frame;
        }
        return limit + 1;
    }
    void run_frame();

    core::GameObject& object(std::string_view name) const;
    PlayerParts player(std::string_view name) const;

    std::unique_ptr<space::Game> game;
};

// The one-player level, a couple of frames in; p is its keyboard player "Player1".
class OnePlayerScene : public PlayerScene {
protected:
    void SetUp() override
    {
        PlayerScene::SetUp();
        load("one_player.json");
        p = player("Player1");
        run_frames(2);
    }

    PlayerParts p;
};

} // namespace test
