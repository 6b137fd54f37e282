#pragma once

#include <corvane/collision/aabb.h>
#include <corvane/collision/contact.h>
#include <corvane/collision/shape.h>

#include <optional>

namespace collision::check {

// Shapes closer than this still count as touching, so that a body resting exactly on the
// ground keeps its contact from frame to frame despite rounding.
inline constexpr float contact_tolerance = 1e-3f;

// Strictly inside: points on the faces are out, so a box of size 0 holds no point.
CORVANE_API bool point_vs_aabb(const glm::vec3& point, const AABB& box);

// The contact of two shapes (its normal from a towards b), or nothing when they are apart.
CORVANE_API std::optional<Contact> overlap(const Shape& a, const Shape& b);
// The same, written into contact (partly written when apart); true when they touch. For callers
// that keep contacts in place.
CORVANE_API bool overlap(const Shape& a, const Shape& b, Contact& contact);

} // namespace collision::check
