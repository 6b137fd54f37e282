#include "oriented_box_check.h"

#include <corvane/collision/check.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace collision::check::oriented {

namespace {

// Face axes in the order ties are broken, as for axis-aligned boxes: upwards first.
constexpr int axis_order[3] = {1, 0, 2};
// Edge-edge axes shorter than this come from parallel edges; the face axes cover them.
constexpr float min_edge_axis = 1e-5f;
// An edge-edge axis wins only when clearly shallower than the best face axis, so a box
// resting on a face is not pushed out sideways by rounding.
constexpr float edge_relative_tolerance = 0.95f;
constexpr float edge_absolute_tolerance = 0.01f;

// A box as the separating-axis test sees it: centre, unit axes and half size along each.
struct Box {
    glm::vec3 centre;
    glm::mat3 axes;
    glm::vec3 half;
};

Box as_box(const Shape& shape)
{
    if (shape.kind == Shape::Kind::oriented_box)
        return {shape.centre, shape.axes, shape.half_size};
    return {shape.centre, glm::mat3(1.0f), shape.half_extents};
}

// Half the length of the box's shadow on a unit axis.
float reach_along(const Box& box, const glm::vec3& axis)
{
    float reach = 0.0f;
    for (int i = 0; i < 3; ++i)
        reach += box.half[i] * glm::abs(glm::dot(box.axes[i], axis));
    return reach;
}

// The point of the box nearest to a point (the point itself when inside).
glm::vec3 closest_point(const Box& box, const glm::vec3& point)
{
    const glm::vec3 offset = point - box.centre;
    glm::vec3 closest = box.centre;
    for (int i = 0; i < 3; ++i)
        closest += box.axes[i] * glm::clamp(glm::dot(offset, box.axes[i]), -box.half[i], box.half[i]);
    return closest;
}

struct Candidate {
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    float overlap = 0.0f;
    bool found = false;
};

// Separating axes: the three face axes of each box, then the nine edge-edge crosses. The
// shallowest overlap gives the contact; any axis with a gap beyond the tolerance parts them.
std::optional<Contact> box_vs_box(const Box& a, const Box& b)
{
    const glm::vec3 distance = b.centre - a.centre;
    // Overlap of the shadows along the axis; false when the boxes are apart along it.
    const auto measure = [&](const glm::vec3& axis, float& overlap) {
        overlap = reach_along(a, axis) + reach_along(b, axis) - glm::abs(glm::dot(distance, axis));
        return overlap >= -contact_tolerance;
    };

    Candidate face;
    for (const Box* box : {&a, &b})
        for (int i : axis_order) {
            float overlap = 0.0f;
            if (!measure(box->axes[i], overlap))
                return std::nullopt;
            if (!face.found || overlap < face.overlap)
                face = {box->axes[i], overlap, true};
        }
    Candidate edge;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const glm::vec3 cross = glm::cross(a.axes[i], b.axes[j]);
            const float length = glm::length(cross);
            if (length < min_edge_axis)
                continue;
            const glm::vec3 axis = cross / length;
            float overlap = 0.0f;
            if (!measure(axis, overlap))
                return std::nullopt;
            if (!edge.found || overlap < edge.overlap)
                edge = {axis, overlap, true};
        }
    const Candidate& best =
        edge.found && edge.overlap < edge_relative_tolerance * face.overlap - edge_absolute_tolerance ? edge : face;

    Contact contact;
    contact.normal = glm::dot(distance, best.axis) < 0.0f ? -best.axis : best.axis;
    contact.penetration = glm::max(best.overlap, 0.0f);
    // Each box's point nearest the other's centre lies in or near the overlap; their middle
    // stands for the contact (for two world-aligned boxes it is the middle of the overlap).
    contact.point = (closest_point(a, b.centre) + closest_point(b, a.centre)) * 0.5f;
    return contact;
}

// Done in the box's own frame, where it is an axis-aligned box at the origin.
std::optional<Contact> box_vs_sphere(const Box& box, const Shape& sphere)
{
    const glm::mat3 to_local = glm::transpose(box.axes);
    const Shape local_box = Shape::box(glm::vec3(0.0f), box.half);
    const Shape local_sphere = Shape::sphere(to_local * (sphere.centre - box.centre), sphere.radius);
    std::optional<Contact> contact = check::overlap(local_box, local_sphere);
    if (contact) {
        contact->normal = box.axes * contact->normal;
        contact->point = box.centre + box.axes * contact->point;
    }
    return contact;
}

} // namespace

std::optional<Contact> overlap(const Shape& a, const Shape& b)
{
    if (a.kind != Shape::Kind::sphere && b.kind != Shape::Kind::sphere)
        return box_vs_box(as_box(a), as_box(b));
    if (a.kind != Shape::Kind::sphere)
        return box_vs_sphere(as_box(a), b);
    std::optional<Contact> contact = box_vs_sphere(as_box(b), a);
    if (contact)
        contact->normal = -contact->normal;
    return contact;
}

} // namespace collision::check::oriented
