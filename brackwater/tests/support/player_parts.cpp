/*
 * Gathers a player object's components into one PlayerParts, then reads the carried object and
 * machine states through those pointers.
 */
#include "player_parts.h"

namespace test {

core::GameObject* PlayerParts::carried() const
{
    return sensor->carried_object().get();
}

const rtti::Type& PlayerParts::outer_state() const
{
    return machine->get_current_state()->type();
}

// Needs free_movement, which is set only when the player has a movement machine.
const rtti::Type& PlayerParts::inner_state() const
{
    return free_movement->inner_machine().get_current_state()->type();
}

PlayerParts player_parts(core::GameObject& player)
{
    PlayerParts parts;
    parts.object = &player;
    parts.input = player.get<PlayerInput>();
    parts.properties = player.get<PlayerProperties>();
    parts.machine = player.get<PlayerMovementSM>();
    // free_movement is reached only through the machine, so without a machine both stay null.
    if (parts.machine)
        parts.free_movement = parts.machine->get_state<FreeMovementState>();
    parts.stamina = player.get<PlayerStamina>();
    parts.health = player.get<HealthSystem>();
    parts.body = player.get<phy::RigidBody>();
    // The pick-and-throw component sits on a child named SENSOR_NAME, not on the player; without
    // that child, sensor stays null.
    if (core::GameObject* sensor = player.find_child_by_name(Player_Pick_Throw::SENSOR_NAME))
        parts.sensor = sensor->get<Player_Pick_Throw>();
    return parts;
}

} // namespace test
