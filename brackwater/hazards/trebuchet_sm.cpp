/*
 * Gives the trebuchet machine its helpers. It gathers up to MAX_TARGETS tagged buildings into
 * fixed slots, steps round them skipping emptied slots, and turns an aim point into an upright
 * facing. Its states find the machine through of(). initialize aims at slot target_index before
 * the base machine starts, so the first state already sees a facing and a sound emitter.
 */
#include "hazards/trebuchet_sm.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/collision/box_collider.h>
#include <corvane/core/game_object.h>
#include <corvane/space/space.h>

#include <lintel/math/helpers.h>

#include <glm/geometric.hpp>

#include <algorithm>

RTTI_DEFINE_TYPE(TrebuchetSM, SM::StateMachineComp);
REQUIRE_COMPONENT(TrebuchetSM, audio::SoundEmitter);
REQUIRE_COMPONENT(TrebuchetSM, collision::BoxCollider);
PROPERTY_REGISTER(TrebuchetSM)
{
    property::add_engine_base_class<TrebuchetSM, SM::StateMachineComp>(TrebuchetSM::PROPERTIES, "StateMachineComp");
}

namespace {
const glm::vec3 UP(0.0f, 1.0f, 0.0f);
// Closer than this, a target gives no direction to turn to.
constexpr float MIN_AIM_DISTANCE = 1e-4f;
} // namespace

TrebuchetSM* TrebuchetSM::of(const SM::State& state)
{
    // The cast yields null when the state's machine component is some other kind of machine, so
    // callers must test the result.
    return dynamic_cast<TrebuchetSM*>(state.machine().component());
}

bool TrebuchetSM::collect_targets()
{
    const std::vector<core::ObjectPtr> found = space().find_all(BUILDING_TAG);
    // More buildings than slots: the first four are aimed at, in the space's order.
    target_count = std::min(found.size(), MAX_TARGETS);
    for (std::size_t i = 0; i < target_count; ++i)
        targets[i] = found[i];
    return target_count > 0;
}

std::size_t TrebuchetSM::next_target() const
{
    for (std::size_t step = 1; step <= target_count; ++step) {
        // The search starts one past the current slot and wraps: with three targets and
        // target_index 2, the slots tried are 0, 1, then 2 itself last.
        const std::size_t slot = (target_index + step) % target_count;
        if (targets[slot])
            return slot;
    }
    return target_count;
}

glm::quat TrebuchetSM::aim_at(const glm::vec3& point) const
{
    const math::Transform& local = owner().transform();
    const glm::vec3 way = point - local.position;
    const glm::vec3 level_way(way.x, 0.0f, way.z);
    // Both lengths are tested because a point straight above has a long way but no level way, so
    // there is no horizontal direction to face.
    if (glm::length(way) < MIN_AIM_DISTANCE || glm::length(level_way) < MIN_AIM_DISTANCE)
        return local.rotation;
    return math::look_at(local.position, point, UP);
}

void TrebuchetSM::initialize()
{
    collect_targets();
    // No building to aim at first: the trebuchet keeps its rotation.
    if (const core::GameObject* first = targets[target_index].get())
        owner().transform().rotation = aim_at(first->world_transform().position);
    sound_emitter = owner().get<audio::SoundEmitter>();
    SM::StateMachineComp::initialize();
}
