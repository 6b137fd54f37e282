#pragma once

#include <corvane/property/traits.h>

#include <cstdint>

namespace collision {

// The number of collision groups; group ids run from 0 to this minus one.
inline constexpr std::uint32_t max_collision_groups = 32;

// The group a collider belongs to; the collision table says which groups meet.
struct CollisionGroupHandle {
    std::uint32_t id = 0;

    constexpr CollisionGroupHandle() = default;
    constexpr explicit CollisionGroupHandle(std::uint32_t group) : id(group) {}

    friend constexpr bool operator==(CollisionGroupHandle, CollisionGroupHandle) = default;
};

} // namespace collision

namespace property {
// A JSON integer from 0 to max_collision_groups - 1; anything else is a Json::LogicError.
CORVANE_DECLARE_TRAITS(collision::CollisionGroupHandle);
} // namespace property
