#pragma once

#include "hazards/trebuchet_state.h"

#include "framework/resource_types.h"

#include <corvane/audio/sound_data.h>
#include <corvane/core/object_destruction.h>
#include <corvane/core/object_ptr.h>

#include <chrono>
#include <cstddef>

namespace phy {
class RigidBody;
}

// The trebuchet flies its loaded bomb onto the building it aims at: straight over the ground
// in ShotDuration, up to the apex and down again on the way. The bomb's fuse keeps running.
// A bomb that goes in flight ends the shot; either way the trebuchet is out of order for the
// rest of its lock.
class Shooting : public TrebuchetState {
    RTTI_DECLARE_TYPE(Shooting)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // The lowest apex above the trebuchet, for targets level with it or below and close.
    static constexpr float MIN_RISE = 0.1f;

    void enter() override { launch(); }
    void update() override;
    void exit() override;

    void launch();
    void land();
    void on_bomb_destroyed(const core::ObjectDestruction& event);
    // Remembers what the shot changes on the bomb's body, to give it back when the shot ends.
    void keep_body(const phy::RigidBody& body);

    core::ObjectPtr bomb; // in flight
    std::chrono::duration<float> mShotDuration{3.0f};
    // The arc rises above the mid height by the horizontal distance divided by this.
    float mShotHeightToHorizontalDistanceRatio = 3.0f;
    audio::SoundData mShotSound;
    resource::Interface<core::Archetype> mShotParticleEmitter;
    std::size_t mShotParticleCount = 10;

private:
    // The bomb body's settings before the shot.
    struct KeptBody {
        bool kept = false;
        bool dynamic = true;
        float gravity_scale = 1.0f;
        float friction = 0.0f;
        float mass = 1.0f;
    };
    void give_body_back();
    void go_out_of_order();

    KeptBody kept_body;
};
