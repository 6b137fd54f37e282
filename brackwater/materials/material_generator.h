#pragma once

#include "framework/registration.h"
#include "framework/resource_types.h"
#include "materials/material_type.h"
#include "player/pick_event.h"

#include <corvane/core/object_ptr.h>

#include <lintel/math/color.h>

#include <cstdint>

namespace collision {
class CollisionStarted;
}
struct Explosion;
class ParticleEmitter;

// Hands a new raw material straight into the hands of a player who tries to pick it up. A bomb
// that touches it, or an explosion close enough, switches it off for a while: tinted, with a
// running particle effect, refusing players.
class MaterialGenerator : public core::Component {
    RTTI_DECLARE_TYPE(MaterialGenerator)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void update() override;
    void shutdown() override;

    // Makes one material on top of the generator and announces it.
    core::ObjectPtr generate();
    // The same bound as the count-up in update, so a generator with no deactivation time is
    // never left off for good.
    bool is_active() const { return deactivated_time >= mDeactivationTime; }

    void on_pick(const PickEvent& event);
    void on_collision_started(const collision::CollisionStarted& event);
    void on_explosion(const Explosion& event);

    core::ObjectPtr pending_bomb; // the bomb that touched it; destroyed at the next update
    resource::Interface<core::Archetype> mPEArch;       // burst when switched off
    resource::Interface<core::Archetype> mPEContinuous; // runs while off
    ParticleEmitter* continuous_emitter = nullptr;
    std::uint32_t mXparticles = 25; // particles of the switch-off burst
    float mDeactivationTime = 5.0f; // seconds it stays off
    math::Color mAttenuation_color; // tint while off
    math::Color saved_color;        // its own colour while the tint shows
    bool tinted = false;
    float deactivated_time = 5.0f; // since the last switch-off; starts past DeactivationTime
    MaterialType mProducedMaterial = MaterialType::wood;
    resource::Interface<core::Archetype> mMaterialArchetype; // must carry a BuildingMaterial

private:
    void switch_off();
    void play_continuous(bool playing);

    core::ObjectPtr continuous_effect; // the continuous effect's object; its emitter is used only while it lives
};
