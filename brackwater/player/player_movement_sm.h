#pragma once

#include "framework/registration.h"

#include <corvane/sm/state_machine_comp.h>

#include <glm/vec3.hpp>

class PlayerProperties;
namespace phy {
class RigidBody;
}
namespace audio {
class SoundEmitter;
}

// The player's state machine. Its outer machine holds FreeMovementState and StunnedState (from
// the player's data); every knockback goes through here and ends in StunnedState.
class PlayerMovementSM : public SM::StateMachineComp {
    RTTI_DECLARE_TYPE(PlayerMovementSM)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // Finds the player's components, then sets the machine up.
    void initialize() override;

    // Pushes the player horizontally away from the source with the force (no vertical speed
    // left), lets go of what it carries without a throw, and stuns it.
    void knockback(const glm::vec3& source, float force);

    // The player machine a state of the player runs in (outer or inner), or null.
    static PlayerMovementSM* of(const SM::State& state);

    PlayerProperties* properties = nullptr;
    phy::RigidBody* rigid_body = nullptr; // every movement writes its velocity
    audio::SoundEmitter* sound_emitter = nullptr; // the player states play their sounds here
    bool turn_enabled = true; // FreeMovementState turns the player toward its movement
};
