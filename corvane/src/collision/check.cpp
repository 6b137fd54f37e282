#include <corvane/collision/check.h>

#include "magnitude.h"
#include "oriented_box_check.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace collision::check {

namespace {

// Axes in the order ties are broken: a box on another is resolved upwards first.
constexpr int axis_order[3] = {1, 0, 2};

bool box_vs_box(const Shape& a, const Shape& b, Contact& contact)
{
    const glm::vec3 distance = b.centre - a.centre;
    // Compared only; the depth along the shallowest axis is taken exactly below.
    const glm::vec3 overlap = a.half_extents + b.half_extents - detail::magnitudes_to_compare(distance);
    // One test, not one per axis: which axis parts two boxes cannot be foretold in a large scene.
    if ((overlap.x < -contact_tolerance) | (overlap.y < -contact_tolerance) | (overlap.z < -contact_tolerance))
        return false;

    // The shallowest axis, ties going to the earlier in axis_order, found by sums rather than
    // branches, for the same reason.
    static_assert(axis_order[0] == 1 && axis_order[1] == 0 && axis_order[2] == 2);
    const bool x_shallower = overlap.x < overlap.y;
    const float shallower = x_shallower ? overlap.x : overlap.y;
    int shallowest = 1 - static_cast<int>(x_shallower);
    const bool z_shallower = overlap.z < shallower;
    shallowest += (2 - shallowest) * static_cast<int>(z_shallower);

    contact.normal = glm::vec3(0.0f);
    contact.normal[shallowest] = 1.0f - 2.0f * static_cast<float>(distance[shallowest] < 0.0f);
    contact.penetration =
        glm::max(a.half_extents[shallowest] + b.half_extents[shallowest] - detail::magnitude(distance[shallowest]), 0.0f);
    const glm::vec3 low = glm::max(a.centre - a.half_extents, b.centre - b.half_extents);
    const glm::vec3 high = glm::min(a.centre + a.half_extents, b.centre + b.half_extents);
    contact.point = (low + high) * 0.5f;
    return true;
}

bool sphere_vs_sphere(const Shape& a, const Shape& b, Contact& contact)
{
    const glm::vec3 distance = b.centre - a.centre;
    const float length = glm::length(distance);
    const float reach = a.radius + b.radius;
    if (length > reach + contact_tolerance)
        return false;

    // Concentric spheres have no direction between them; up is as good as any.
    contact.normal = length > 0.0f ? distance / length : glm::vec3(0.0f, 1.0f, 0.0f);
    contact.penetration = glm::max(reach - length, 0.0f);
    contact.point = a.centre + contact.normal * (a.radius - contact.penetration * 0.5f);
    return true;
}

// The normal runs from the box towards the sphere.
bool box_vs_sphere(const Shape& box, const Shape& sphere, Contact& contact)
{
    const glm::vec3 low = box.centre - box.half_extents;
    const glm::vec3 high = box.centre + box.half_extents;
    const glm::vec3 closest = glm::clamp(sphere.centre, low, high);
    const glm::vec3 outside = sphere.centre - closest;
    const float length = glm::length(outside);

    if (length > 0.0f) {
        if (length > sphere.radius + contact_tolerance)
            return false;
        contact.normal = outside / length;
        contact.penetration = glm::max(sphere.radius - length, 0.0f);
        contact.point = closest;
        return true;
    }

    // The centre is inside the box: leave through the nearest face.
    const glm::vec3 offset = sphere.centre - box.centre;
    const glm::vec3 to_face = box.half_extents - glm::abs(offset);
    int nearest = axis_order[0];
    for (int axis : axis_order)
        if (to_face[axis] < to_face[nearest])
            nearest = axis;
    contact.normal = glm::vec3(0.0f);
    contact.normal[nearest] = offset[nearest] < 0.0f ? -1.0f : 1.0f;
    contact.penetration = to_face[nearest] + sphere.radius;
    contact.point = sphere.centre;
    return true;
}

} // namespace

bool point_vs_aabb(const glm::vec3& point, const AABB& box)
{
    for (int axis = 0; axis < 3; ++axis)
        if (!(point[axis] > box.min[axis] && point[axis] < box.max[axis]))
            return false;
    return true;
}

bool overlap(const Shape& a, const Shape& b, Contact& contact)
{
    using Kind = Shape::Kind;
    if (a.kind == Kind::oriented_box || b.kind == Kind::oriented_box) {
        const std::optional<Contact> found = oriented::overlap(a, b);
        if (found)
            contact = *found;
        return found.has_value();
    }
    if (a.kind == Kind::box && b.kind == Kind::box)
        return box_vs_box(a, b, contact);
    if (a.kind == Kind::sphere && b.kind == Kind::sphere)
        return sphere_vs_sphere(a, b, contact);
    if (a.kind == Kind::box)
        return box_vs_sphere(a, b, contact);
    if (!box_vs_sphere(b, a, contact))
        return false;
    contact.normal = -contact.normal;
    return true;
}

std::optional<Contact> overlap(const Shape& a, const Shape& b)
{
    Contact contact;
    if (!overlap(a, b, contact))
        return std::nullopt;
    return contact;
}

} // namespace collision::check
