#pragma once

#include "framework/registration.h"
#include "framework/resource_types.h"

#include <corvane/audio/sound_data.h>
#include <corvane/collision/collision_event.h>
#include <corvane/core/object_ptr.h>

// The product waits on the furnace for BurnTime: the feedback turns from green through yellow
// to red and the smoke darkens. A player whose pick sensor touches the furnace takes it with
// the action button; left too long, it burns in a burst of sparks.
class FurnaceReadyState : public SM::State {
    RTTI_DECLARE_TYPE(FurnaceReadyState)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // The smoke grows to this many particles just before the product burns.
    static constexpr float SMOKE_MAX_PARTICLES = 14.0f;
    static constexpr std::uint64_t SPARK_PARTICLES = 200;
    static constexpr unsigned ERROR_BOX_STYLE = 16;

    void initialize() override;
    void enter() override;
    void update() override;
    void exit() override;

    // Every frame a pick sensor touches the furnace.
    void on_collision_persisted(const collision::CollisionPersisted& event);

    // The warning colour and the smoke's shade at t seconds of BurnTime.
    static math::Color warning_color(float t, float burn_time);
    static math::Color smoke_color(float t, float burn_time);
    static int smoke_particle_count(float t, float burn_time);

    audio::SoundData mBurnSound; // kept for the data; nothing plays it
    resource::Interface<core::Archetype> mSmokeParticleArchetype;
    resource::Interface<core::Archetype> mSparkParticleArchetype;
    core::ObjectPtr smoke; // spawned at entry
    // A furnace without smoke says so once, not at every product.
    bool missing_smoke_reported = false;

private:
    void burn(core::GameObject& product);
    void let_smoke_die_out();
};
