#pragma once

#include "framework/registration.h"

#include <corvane/core/object_ptr.h>
#include <corvane/sm/state_machine_comp.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstddef>

namespace audio {
class SoundEmitter;
}

// The trebuchet: it turns from team building to team building, stays locked on each for a
// while, and flies a bomb that touches it meanwhile onto the building it aims at. A mole's
// earthquake close by puts it out of order for the rest of its lock. Its states (Rotating,
// Locked, Shooting, OutOfOrder) come from level data.
class TrebuchetSM : public SM::StateMachineComp {
    RTTI_DECLARE_TYPE(TrebuchetSM)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr int BUILDING_TAG = 7;
    static constexpr std::size_t MAX_TARGETS = 4;

    void initialize() override;

    // Fills the target slots with the level's buildings (the first four); true when any.
    bool collect_targets();
    // The trebuchet a state runs in, or null.
    static TrebuchetSM* of(const SM::State& state);
    // The slot after target_index that holds a building, wrapping; target_count when none.
    std::size_t next_target() const;
    // The rotation that faces the point from the trebuchet, upright; the current rotation
    // when there is no horizontal way to face (the point at the trebuchet, or straight above).
    glm::quat aim_at(const glm::vec3& point) const;

    std::array<core::ObjectPtr, MAX_TARGETS> targets{};
    std::size_t target_index = 0; // the slot aimed at
    std::size_t target_count = 0; // filled slots
    audio::SoundEmitter* sound_emitter = nullptr;
};
