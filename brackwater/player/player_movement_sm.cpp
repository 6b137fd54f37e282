/*
 * Registers the player's state machine component together with the components it requires, and
 * caches them before the base machine initialises. A knockback becomes a horizontal push, a
 * release of any carried object and a switch to the stunned state. The static lookup finds the
 * machine on the object that owns a given state.
 */
#include "player/player_movement_sm.h"

#include "player/player_pick_throw.h"
#include "player/player_properties.h"
#include "player/stunned_state.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/core/game_object.h>
#include <corvane/physics/rigid_body.h>
#include <lintel/math/helpers.h>

#include <glm/geometric.hpp>

RTTI_DEFINE_TYPE(PlayerMovementSM, SM::StateMachineComp);
REQUIRE_COMPONENT(PlayerMovementSM, PlayerProperties);
REQUIRE_COMPONENT(PlayerMovementSM, phy::RigidBody);
REQUIRE_COMPONENT(PlayerMovementSM, audio::SoundEmitter);
PROPERTY_REGISTER(PlayerMovementSM)
{
    property::add_engine_base_class<PlayerMovementSM, SM::StateMachineComp>(PlayerMovementSM::PROPERTIES,
                                                                            "StateMachineComp");
}

namespace {
// Below this in every horizontal coordinate the push has no direction and stays as it is.
constexpr float KNOCKBACK_ZERO_TOLERANCE = 0.01f;
} // namespace

void PlayerMovementSM::initialize()
{
    properties = owner().get<PlayerProperties>();
    rigid_body = owner().get<phy::RigidBody>();
    sound_emitter = owner().get<audio::SoundEmitter>();
    SM::StateMachineComp::initialize();
}

void PlayerMovementSM::knockback(const glm::vec3& source, float force)
{
    const glm::vec3 position = owner().world_transform().position;
    // Only x and z are taken from the offset, so the new velocity has no vertical part. Example:
    // the player at (3,5,4) and the source at the origin give (3,0,4), which normalises to
    // (0.6,0,0.8).
    glm::vec3 push(position.x - source.x, 0.0f, position.z - source.z);
    if (!math::float_zero(push, KNOCKBACK_ZERO_TOLERANCE))
        push = glm::normalize(push);
    if (rigid_body)
        rigid_body->velocity() = push * force;

    if (properties && properties->carrying) {
        // The release goes through the pick sensor child with a zero impulse and without the
        // player's velocity, so the carried body is left with zero velocity.
        if (core::GameObject* sensor = owner().find_child_by_name(Player_Pick_Throw::SENSOR_NAME))
            if (auto* pick_throw = sensor->get<Player_Pick_Throw>())
                pick_throw->throw_object(false, glm::vec3(0.0f));
    }
    change_state(StunnedState::TYPE);
}

PlayerMovementSM* PlayerMovementSM::of(const SM::State& state)
{
    core::GameObject* object = state.owner_object();
    return object ? object->get<PlayerMovementSM>() : nullptr;
}
