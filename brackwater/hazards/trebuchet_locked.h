#pragma once

#include "hazards/trebuchet_state.h"

#include "framework/resource_types.h"

#include <corvane/audio/sound_data.h>
#include <corvane/collision/collision_event.h>
#include <corvane/core/object_ptr.h>

#include <chrono>
#include <cstddef>

struct EarthQuakeEvent;

// The trebuchet stays on its building for LockDuration: a bomb that touches it is loaded and
// shot, and an earthquake within reach puts it out of order for the rest of the lock.
class Locked : public TrebuchetState {
    RTTI_DECLARE_TYPE(Locked)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void enter() override;
    void update() override;
    void exit() override;

    void on_collision_started(const collision::CollisionStarted& event);
    void on_earthquake(const EarthQuakeEvent& event);
    void load_bomb(core::ObjectPtr bomb);
    void break_down();

    // Also the whole of locked, shooting and out-of-order time on one building.
    std::chrono::duration<float> mLockDuration{20.0f};
    audio::SoundData mRenderUselessSound;
    resource::Interface<core::Archetype> mRenderUselessParticleEmitter;
    std::size_t mRenderUselessParticleCount = 10;
};
