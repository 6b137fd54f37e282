#include "hazards/trebuchet_shooting.h"

#include "framework/elapsed_fraction.h"
#include "framework/particle_burst.h"
#include "hazards/trebuchet_out_of_order.h"
#include "hazards/trebuchet_sm.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>
#include <corvane/interpolation/action_group.h>
#include <corvane/interpolation/action_queue.h>
#include <corvane/interpolation/gettor_settor_action.h>
#include <corvane/physics/rigid_body.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

RTTI_DEFINE_TYPE(Shooting, TrebuchetState);
PROPERTY_REGISTER(Shooting)
{
    using S = Shooting;
    property::PropertyVector& list = S::PROPERTIES;
    property::add_base_class<S, TrebuchetState>(list, "TrebuchetState");
    property::add_property(list, "mShotDuration", &S::mShotDuration);
    property::add_property(list, "mShotHeightToHorizontalDistanceRatio", &S::mShotHeightToHorizontalDistanceRatio);
    property::add_property(list, "mShotSound", &S::mShotSound);
    property::add_property(list, "mShotParticleEmitter", &S::mShotParticleEmitter);
    property::add_property(list, "mShotParticleCount", &S::mShotParticleCount);
}

namespace {

enum Coordinate { X = 0, Y = 1, Z = 2 };

// A tween of one coordinate of the object's local position, from where it is at its first update.
template <class Ease>
std::unique_ptr<interpolation::Action> move_coordinate(const core::ObjectPtr& object, Coordinate coordinate, float end,
                                                       float seconds)
{
    using Tween = interpolation::GettorSettorInterpolationAction<float, Ease, interpolation::GetPositionCoord,
                                                                 interpolation::SetPositionCoord>;
    return std::make_unique<Tween>(0.0f, end, interpolation::GetPositionCoord{object, coordinate},
                                   interpolation::SetPositionCoord{object, coordinate}, seconds);
}

} // namespace

void Shooting::keep_body(const phy::RigidBody& body)
{
    kept_body = {true, body.is_dynamic(), body.gravity_scale(), body.mFriction, body.mMass};
}

void Shooting::launch()
{
    const TrebuchetSM* trebuchet = TrebuchetSM::of(*this);
    core::GameObject* shot = bomb.get();
    if (!trebuchet || !shot)
        return;
    core::GameObject& self = owner();
    const glm::vec3 from = self.transform().position;
    // A building gone since the turn leaves nothing to aim at: the bomb drops back here.
    const core::GameObject* building =
        trebuchet->target_index < trebuchet->target_count ? trebuchet->targets[trebuchet->target_index].get() : nullptr;
    const glm::vec3 to = building ? building->world_transform().position : from;

    // Moved by the tweens alone: no speed, no fall, no friction, no give to other bodies.
    if (auto* body = shot->get<phy::RigidBody>()) {
        body->set_dynamic_state(true);
        body->velocity() = glm::vec3(0.0f);
        body->gravity_scale() = 0.0f;
        body->mFriction = 0.0f;
        body->mMass = 0.0f;
    }
    shot->transform().position = from;

    const float seconds = move_duration(mShotDuration.count());
    const float half = seconds / 2.0f;
    const float across = glm::length(glm::vec2(to.x - from.x, to.z - from.z));
    const float lowest = from.y + MIN_RISE;
    const float middle = (from.y + to.y) / 2.0f;
    // A negative ratio lowers the apex; a ratio of 0, or one so small that the rise has no
    // size, gives no rise above the mid height rather than an endless one. So does a ratio of 0
    // with the target straight above, whose 0 / 0 max would pass over for the floor.
    const float raised = middle + across / mShotHeightToHorizontalDistanceRatio;
    float apex = std::max(lowest, std::isnan(raised) ? middle : raised);
    if (!std::isfinite(apex))
        apex = std::max(lowest, middle);

    interpolation::ActionQueue& queue = self.add_action_queue();
    interpolation::ActionGroup& flight = queue.add_action_group();
    flight.add_action_queue().add_action(move_coordinate<interpolation::linear>(bomb, X, to.x, seconds));
    flight.add_action_queue().add_action(move_coordinate<interpolation::linear>(bomb, Z, to.z, seconds));
    interpolation::ActionQueue& arc = flight.add_action_queue();
    arc.add_action(move_coordinate<interpolation::sin>(bomb, Y, apex, half));
    arc.add_action(move_coordinate<interpolation::quadratic>(bomb, Y, to.y, half));
    // The fall's last step passes the target a little, by a share of the whole fall: from an
    // apex near the largest float that share is itself huge. The fall ends on the target.
    arc.add_function([shot = bomb, y = to.y] {
        if (shot)
            shot->transform().position.y = y;
    });
    queue.add_function([this] { land(); });

    shot->event_handler().register_handler(&Shooting::on_bomb_destroyed, this);
    if (trebuchet->sound_emitter)
        trebuchet->sound_emitter->play(mShotSound);
    spawn_particle_burst(space(), from, mShotParticleEmitter, mShotParticleCount);
}

void Shooting::update()
{
    if (bomb)
        return;
    // The bomb went in flight: the rest of the flight goes with it.
    owner().clear_action_queues();
    go_out_of_order();
}

void Shooting::land()
{
    go_out_of_order();
}

void Shooting::go_out_of_order()
{
    if (auto* out_of_order = machine().get_state<OutOfOrder>())
        out_of_order->remaining -= time();
    machine().change_state(OutOfOrder::TYPE);
}

void Shooting::on_bomb_destroyed(const core::ObjectDestruction& event)
{
    if (event.object == bomb)
        bomb = nullptr;
}

void Shooting::exit()
{
    // The shot is over: the bomb falls and gives way again, and its end no longer concerns
    // this trebuchet (a later shot must not end with an old bomb).
    if (core::GameObject* shot = bomb.get()) {
        give_body_back();
        shot->event_handler().unregister_handler(&Shooting::on_bomb_destroyed, this);
    }
    kept_body = {};
    bomb = nullptr;
}

void Shooting::give_body_back()
{
    auto* body = kept_body.kept && bomb ? bomb->get<phy::RigidBody>() : nullptr;
    if (!body)
        return;
    body->set_dynamic_state(kept_body.dynamic);
    body->gravity_scale() = kept_body.gravity_scale;
    body->mFriction = kept_body.friction;
    body->mMass = kept_body.mass;
}
