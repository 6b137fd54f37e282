#pragma once

#include <lintel/export.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <iosfwd>

namespace math {

// Next and previous index of a ring of n; n must not be 0.
LINTEL_API std::size_t increment_circular(std::size_t i, std::size_t n);
LINTEL_API std::size_t decrement_circular(std::size_t i, std::size_t n);

LINTEL_API glm::vec3 xyz(const glm::vec4& v);
LINTEL_API float length_sq(const glm::vec3& v);
LINTEL_API float dist_sq(const glm::vec3& a, const glm::vec3& b);

// Every component pair differs by strictly less than epsilon.
LINTEL_API bool float_equal(const glm::vec2& a, const glm::vec2& b, float epsilon);
LINTEL_API bool float_equal(const glm::vec3& a, const glm::vec3& b, float epsilon);
LINTEL_API bool float_equal(const glm::quat& a, const glm::quat& b, float epsilon);

// Every component's magnitude is strictly less than epsilon.
LINTEL_API bool float_zero(const glm::vec2& v, float epsilon);
LINTEL_API bool float_zero(const glm::vec3& v, float epsilon);
// A "zero" quaternion is no rotation: near (0, 0, 0, 1); (0, 0, 0, -1) does not count.
LINTEL_API bool float_zero(const glm::quat& q, float epsilon);

LINTEL_API glm::vec3 to_radians(const glm::vec3& degrees);
LINTEL_API glm::vec3 to_degrees(const glm::vec3& radians);

// q · turn(angle, local axis): the turn is about the quaternion's own axis.
LINTEL_API glm::quat rotate_x(const glm::quat& q, float angle);
LINTEL_API glm::quat rotate_y(const glm::quat& q, float angle);
LINTEL_API glm::quat rotate_z(const glm::quat& q, float angle);
// q · turn(angle, axis); the axis is normalised unless its length is within 0.001 of 1.
LINTEL_API glm::quat axis_angle(const glm::quat& q, float angle, glm::vec3 axis);

LINTEL_API glm::vec3 rotate_around(const glm::vec3& point, const glm::vec3& pivot, const glm::quat& q);
LINTEL_API glm::vec3 rotate_around(const glm::vec3& point, const glm::vec3& pivot, const glm::vec3& axis, float angle);

// Maps local +Z toward the target and local +Y onto up; exact only for a unit up perpendicular to the view.
LINTEL_API glm::quat look_at(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up);

LINTEL_API bool is_normalized(const glm::vec2& v, float epsilon);
LINTEL_API bool is_normalized(const glm::vec3& v, float epsilon);
LINTEL_API bool is_normalized(const glm::vec4& v, float epsilon);

// Signed distance scaled by the normal's length; positive on the side the normal points to.
LINTEL_API float position_relative_to_plane(const glm::vec3& point, const glm::vec3& plane_point,
                                            const glm::vec3& plane_normal);

} // namespace math

LINTEL_API std::ostream& operator<<(std::ostream& os, const glm::vec2& v);
LINTEL_API std::ostream& operator<<(std::ostream& os, const glm::vec3& v);
