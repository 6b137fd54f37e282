/*
 * Small vector and quaternion helpers over glm. They cover ring indices, squared lengths,
 * component-wise tolerance tests, degree conversion, and rotations composed on the right of a
 * quaternion. There is also a look-at quaternion built from three axes, and stream output for vec2
 * and vec3. The tolerance tests all go through all_less, so they agree on NaN and on strictness.
 */
#include <lintel/math/helpers.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <ostream>

namespace math {

namespace {

constexpr float DEGREES_TO_RADIANS = 0.017453292f;
constexpr float RADIANS_TO_DEGREES = 57.29578f;

// Tests !(difference < epsilon), so a NaN difference fails. Reads count consecutive floats
// starting at the first component of each argument.
bool all_less(const float* a, const float* b, int count, float epsilon)
{
    for (int i = 0; i < count; ++i)
        if (!(std::fabs(a[i] - b[i]) < epsilon))
            return false;
    return true;
}

} // namespace

// With n = 4, increment takes 3 to 0 and decrement takes 0 to 3. An i at or past n is simply
// incremented.
std::size_t increment_circular(std::size_t i, std::size_t n) { return i == n - 1 ? 0 : i + 1; }

std::size_t decrement_circular(std::size_t i, std::size_t n) { return i == 0 ? n - 1 : i - 1; }

glm::vec3 xyz(const glm::vec4& v) { return {v.x, v.y, v.z}; }

float length_sq(const glm::vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

float dist_sq(const glm::vec3& a, const glm::vec3& b) { return length_sq(b - a); }

bool float_equal(const glm::vec2& a, const glm::vec2& b, float epsilon)
{
    return all_less(&a.x, &b.x, 2, epsilon);
}

bool float_equal(const glm::vec3& a, const glm::vec3& b, float epsilon)
{
    return all_less(&a.x, &b.x, 3, epsilon);
}

bool float_equal(const glm::quat& a, const glm::quat& b, float epsilon)
{
    // Copied in x, y, z, w order so the comparison does not depend on how glm stores a quaternion.
    // Note that q and -q compare unequal.
    const glm::vec4 va(a.x, a.y, a.z, a.w);
    const glm::vec4 vb(b.x, b.y, b.z, b.w);
    return all_less(&va.x, &vb.x, 4, epsilon);
}

bool float_zero(const glm::vec2& v, float epsilon) { return float_equal(v, glm::vec2(0.0f), epsilon); }

bool float_zero(const glm::vec3& v, float epsilon) { return float_equal(v, glm::vec3(0.0f), epsilon); }

bool float_zero(const glm::quat& q, float epsilon)
{
    // glm's constructor takes w first, so this is w = 1 with x, y and z at 0.
    return float_equal(q, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), epsilon);
}

glm::vec3 to_radians(const glm::vec3& degrees) { return degrees * DEGREES_TO_RADIANS; }

glm::vec3 to_degrees(const glm::vec3& radians) { return radians * RADIANS_TO_DEGREES; }

glm::quat rotate_x(const glm::quat& q, float angle) { return axis_angle(q, angle, glm::vec3(1.0f, 0.0f, 0.0f)); }

glm::quat rotate_y(const glm::quat& q, float angle) { return axis_angle(q, angle, glm::vec3(0.0f, 1.0f, 0.0f)); }

glm::quat rotate_z(const glm::quat& q, float angle) { return axis_angle(q, angle, glm::vec3(0.0f, 0.0f, 1.0f)); }

glm::quat axis_angle(const glm::quat& q, float angle, glm::vec3 axis)
{
    // glm::rotate normalises the axis only when its length is off by more than 0.001.
    return glm::rotate(q, angle, axis);
}

glm::vec3 rotate_around(const glm::vec3& point, const glm::vec3& pivot, const glm::quat& q)
{
    // Moves the pivot to the origin, rotates, then moves back. Point (1, 0, 0) about pivot (1, 1,
    // 0), with a quarter turn about +Z, gives (2, 1, 0).
    return pivot + glm::mat3_cast(q) * (point - pivot);
}

glm::vec3 rotate_around(const glm::vec3& point, const glm::vec3& pivot, const glm::vec3& axis, float angle)
{
    return rotate_around(point, pivot, axis_angle(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), angle, axis));
}

glm::quat look_at(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up)
{
    // An eye equal to the target gives NaN components.
    const glm::vec3 forward = glm::normalize(target - eye);
    // Deliberately neither orthogonalised nor normalised: callers pass a perpendicular unit up.
    const glm::mat3 axes(glm::cross(up, forward), up, forward);
    // The matrix columns are lateral, up and forward, matching Transform's local axes.
    return glm::quat_cast(axes);
}

// Compares the length, not its square, so epsilon is a tolerance on the length.
bool is_normalized(const glm::vec2& v, float epsilon) { return std::fabs(glm::length(v) - 1.0f) < epsilon; }

bool is_normalized(const glm::vec3& v, float epsilon) { return std::fabs(glm::length(v) - 1.0f) < epsilon; }

bool is_normalized(const glm::vec4& v, float epsilon) { return std::fabs(glm::length(v) - 1.0f) < epsilon; }

float position_relative_to_plane(const glm::vec3& point, const glm::vec3& plane_point, const glm::vec3& plane_normal)
{
    // This is dot(n, point - plane_point) expanded. With n = (0, 2, 0), plane point (0, 1, 0) and
    // point (0, 4, 0) it gives 8 - 2 = 6, which is three units times |n|.
    return glm::dot(plane_normal, point) - glm::dot(plane_normal, plane_point);
}

} // namespace math

std::ostream& operator<<(std::ostream& os, const glm::vec2& v)
{
    // Writes "{ 1, 2 }" for (1, 2), using the stream's current float format.
    return os << "{ " << v.x << ", " << v.y << " }";
}

std::ostream& operator<<(std::ostream& os, const glm::vec3& v)
{
    return os << "{ " << v.x << ", " << v.y << ", " << v.z << " }";
}
