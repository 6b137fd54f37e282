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

#include <glm/vec3.hpp>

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
    // The object in the player's hands, or null.
    core::GameObject* carried() const;
    // The current state of the outer and of the inner machine.
    const rtti::Type& outer_state() const;
    const rtti::Type& inner_state() const;
};

// The parts of the player object (those it lacks stay null).
PlayerParts player_parts(core::GameObject& player);

} // namespace test
