#pragma once

#include <corvane/core/archetype.h>
#include <corvane/core/object_ptr.h>
#include <corvane/resource/resource.h>

#include <glm/vec3.hpp>

#include <cstdint>

namespace space {
class Space;
}

// How far toward the camera a burst is moved, so it shows in front of what it marks.
inline constexpr float PARTICLE_BURST_TOWARD_CAMERA = 3.0f;

// Spawns an effect archetype at the position moved 3 units toward the space's first camera
// and, when the spawned object has a particle emitter, emits `count` particles. Returns the
// object; empty when the archetype could not be spawned. Without a camera, or with the camera
// at the position itself, there is no direction to move in and the burst stays in place.
core::ObjectPtr spawn_particle_burst(space::Space& space, const glm::vec3& position,
                                     resource::Interface<core::Archetype> archetype, std::uint64_t count);
