/*
 * Spawns an archetype instance nudged toward the first camera and makes its ParticleEmitter emit
 * count particles.
 */
#include "framework/particle_burst.h"

#include <corvane/core/game_object.h>
#include <corvane/graphics/camera.h>
#include <corvane/graphics/particle_emitter.h>
#include <corvane/graphics/render_space.h>
#include <corvane/space/space.h>

#include <glm/geometric.hpp>

core::ObjectPtr spawn_particle_burst(space::Space& space, const glm::vec3& position,
                                     resource::Interface<core::Archetype> archetype, std::uint64_t count)
{
    glm::vec3 spawn_at = position;
    if (const Camera* camera = space.render_space().get_first_camera()) {
        const glm::vec3 toward_camera = camera->owner().world_transform().position - position;
        // A camera exactly at the position gives a zero vector, which cannot be normalized, so the
        // burst stays put.
        if (toward_camera != glm::vec3(0.0f))
            spawn_at += PARTICLE_BURST_TOWARD_CAMERA * glm::normalize(toward_camera);
    }
    const core::ObjectPtr burst = space.add_object_from_archetype(archetype, spawn_at);
    // A failed spawn returns null; a burst without an emitter appears but emits nothing.
    if (burst) {
        if (ParticleEmitter* emitter = burst->get<ParticleEmitter>())
            emitter->emit_particles(count);
    }
    return burst;
}
