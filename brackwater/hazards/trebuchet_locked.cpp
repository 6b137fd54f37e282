/*
 * The trebuchet's Locked state. enter subscribes to the owner's collision and earthquake events
 * and exit unsubscribes, so only a locked trebuchet reacts to them. update moves to Rotating once
 * time() reaches LockDuration. A touching Bomb is handed to Shooting, and an earthquake close
 * enough sends the trebuchet to OutOfOrder. Both hand-offs write OutOfOrder::remaining as what is
 * left of the lock.
 */
#include "hazards/trebuchet_locked.h"

#include "framework/particle_burst.h"
#include "hazards/earth_quake_event.h"
#include "hazards/trebuchet_out_of_order.h"
#include "hazards/trebuchet_rotating.h"
#include "hazards/trebuchet_shooting.h"
#include "hazards/trebuchet_sm.h"
#include "items/bomb.h"
#include "player/pick_able.h"
#include "player/player_pick_throw.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>
#include <corvane/physics/rigid_body.h>

#include <glm/geometric.hpp>

RTTI_DEFINE_TYPE(Locked, TrebuchetState);
PROPERTY_REGISTER(Locked)
{
    using L = Locked;
    property::add_base_class<L, TrebuchetState>(L::PROPERTIES, "TrebuchetState");
    property::add_property(L::PROPERTIES, "mLockDuration", &L::mLockDuration);
    property::add_property(L::PROPERTIES, "mRenderUselessSound", &L::mRenderUselessSound);
    property::add_property(L::PROPERTIES, "mRenderUselessParticleEmitter", &L::mRenderUselessParticleEmitter);
    property::add_property(L::PROPERTIES, "mRenderUselessParticleCount", &L::mRenderUselessParticleCount);
}

namespace {
// Where a loaded bomb waits between its contact and its launch.
const glm::vec3 PARKED(10000.0f, 10000.0f, 10000.0f);
} // namespace

void Locked::enter()
{
    event::EventHandler& handler = owner().event_handler();
    handler.register_handler(&Locked::on_collision_started, this);
    handler.register_handler(&Locked::on_earthquake, this);
}

void Locked::update()
{
    if (time() >= mLockDuration.count())
        machine().change_state(Rotating::TYPE);
}

void Locked::exit()
{
    event::EventHandler& handler = owner().event_handler();
    handler.unregister_handler(&Locked::on_collision_started, this);
    handler.unregister_handler(&Locked::on_earthquake, this);
}

void Locked::on_collision_started(const collision::CollisionStarted& event)
{
    const core::ObjectPtr other = event.other_object();
    // Only objects with a Bomb component are loaded; other contacts are ignored.
    if (other && other->get<Bomb>())
        load_bomb(other);
}

void Locked::load_bomb(core::ObjectPtr bomb)
{
    auto* shooting = machine().get_state<Shooting>();
    auto* out_of_order = machine().get_state<OutOfOrder>();
    // Without a Shooting state the bomb is left untouched and the trebuchet stays locked.
    if (!shooting)
        return;
    // A player who carries the bomb lets go of it first, or the hands would keep it.
    if (const auto* pickable = bomb->get<PickAble>(); pickable && pickable->holder_object)
        if (auto* hands = pickable->holder_object->get<Player_Pick_Throw>())
            hands->drop();
    bomb->transform().position = PARKED;
    if (auto* body = bomb->get<phy::RigidBody>()) {
        // The body is recorded before it is made non-dynamic, so Shooting::give_body_back restores
        // the bomb's own dynamic flag, gravity, friction and mass when Shooting exits.
        shooting->keep_body(*body);
        body->set_dynamic_state(false);
    }
    shooting->bomb = bomb;
    if (out_of_order)
        out_of_order->remaining = mLockDuration.count() - time();
    machine().change_state(Shooting::TYPE);
}

void Locked::on_earthquake(const EarthQuakeEvent& event)
{
    // Strictly inside the radius: a trebuchet exactly at the radius is not affected.
    if (glm::distance(owner().transform().position, event.centre) < event.radius)
        break_down();
}

void Locked::break_down()
{
    if (auto* out_of_order = machine().get_state<OutOfOrder>())
        out_of_order->remaining = mLockDuration.count() - time();
    const TrebuchetSM* trebuchet = TrebuchetSM::of(*this);
    // The sound needs a TrebuchetSM with an emitter; the particle burst is spawned either way.
    if (trebuchet && trebuchet->sound_emitter)
        trebuchet->sound_emitter->play(mRenderUselessSound);
    spawn_particle_burst(space(), owner().transform().position, mRenderUselessParticleEmitter,
                         mRenderUselessParticleCount);
    machine().change_state(OutOfOrder::TYPE);
}
