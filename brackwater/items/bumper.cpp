/*
 * Once its base has armed it, every collision with an object that has a PlayerMovementSM knocks
 * that player away from the bumper. If that player's move and act flags are both set, they are
 * cleared for FREEZE_SECONDS and then restored by an action queue on the player's object.
 */
#include "items/bumper.h"

#include "player/player_movement_sm.h"
#include "player/player_properties.h"

#include <corvane/collision/collision_event.h>
#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>
#include <corvane/interpolation/action_queue.h>

RTTI_DEFINE_TYPE(Bumper, SingleUseWeapon);
PROPERTY_REGISTER(Bumper)
{
    property::add_property(Bumper::PROPERTIES, "mKnockbackForce", &Bumper::mKnockbackForce);
}

void Bumper::initialize()
{
    SingleUseWeapon::initialize();
    owner().event_handler().register_handler(&Bumper::on_collision_started, this);
}

void Bumper::on_collision_started(const collision::CollisionStarted& event)
{
    if (!active)
        return;
    core::GameObject* player = event.other_object().get();
    auto* machine = player ? player->get<PlayerMovementSM>() : nullptr;
    if (!machine)
        return;

    machine->knockback(owner().world_transform().position, mKnockbackForce);

    // Only a player who was free is frozen and freed again; a lock held by someone else stays.
    PlayerProperties* properties = machine->properties;
    // Without this test the queue would later set both flags true and release a lock that some
    // other code holds.
    if (!properties || !properties->can_move || !properties->can_act)
        return;
    properties->can_move = false;
    properties->can_act = false;
    interpolation::ActionQueue& queue = player->add_action_queue();
    queue.wait(FREEZE_SECONDS);
    queue.add_function([properties] {
        properties->can_move = true;
        properties->can_act = true;
    });
}
