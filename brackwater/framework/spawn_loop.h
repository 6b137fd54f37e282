#pragma once

#include <corvane/core/archetype.h>
#include <corvane/resource/resource.h>

#include <string_view>

namespace core {
class Component;
}

// A spawner that makes objects again and again by itself (every period, every cycle) multiplies
// without end when what it makes carries a spawner that makes that again: each product brings
// one more spawner. Each spawn comes in a frame of its own, out of sight of the engine's bound on
// spawns inside spawns, so the spawners refuse such data as they start.
//
// Refuses, at the spawner's `key`, a product archetype whose objects (children included) carry
// spawners that, through any chain of archetypes, spawn the product again. Nothing to refuse
// without a product. Resolving an archetype may throw std::runtime_error naming file and key.
void refuse_spawn_loop(const core::Component& spawner, std::string_view key,
                       const resource::Interface<core::Archetype>& product);
