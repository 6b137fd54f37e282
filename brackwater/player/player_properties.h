#pragma once

#include "framework/registration.h"

class PlayerInput;
class FreeMovementState;

// The player's shared flags and links. Machines, the bridge, the bumper and the level
// presentation lock and unlock the player through the flags and switch its inner movement
// state through free_movement. Nothing of it is serialised.
class PlayerProperties : public core::Component {
    RTTI_DECLARE_TYPE(PlayerProperties)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    // Runs the delayed assignment of can_act, then the flashing.
    void update() override;

    PlayerInput* input = nullptr;
    // The superstate whose inner machine other Parts switch to WorkingState or IdleState.
    FreeMovementState* free_movement = nullptr;
    bool carrying = false;     // the player holds an object
    bool invulnerable = false; // attacks ignore the player
    bool flashing = false;     // the after-stun flashing runs
    // Kept side by side: most writers set both at once.
    bool can_move = true;
    bool can_act = true; // may attack, pick up and throw
    bool can_act_delay_pending = false;
    float can_act_delay = 0.0f; // seconds before can_act takes can_act_after_delay
    float can_act_timer = 0.0f;
    bool can_act_after_delay = false;
    float flash_duration = 1.0f; // seconds
    float flash_timer = 0.0f;
    float flash_frequency = 1.0f; // white-black pulses per second
};
