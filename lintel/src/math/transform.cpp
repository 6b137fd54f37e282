#include <lintel/math/transform.h>

#include <lintel/math/helpers.h>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace math {

namespace {

const glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);
const glm::vec3 UNIT_X(1.0f, 0.0f, 0.0f);
const glm::vec3 UNIT_Y(0.0f, 1.0f, 0.0f);
const glm::vec3 UNIT_Z(0.0f, 0.0f, 1.0f);

// Per component, as tight as the "already pointing there" test.
constexpr float SAME_DIRECTION_EPSILON = 0.0001f;
// Below this the cross product gives no usable turn axis: the direction is opposite.
constexpr float MIN_TURN_AXIS_LENGTH = 1e-6f;

glm::quat turn(float angle, const glm::vec3& axis) { return math::axis_angle(IDENTITY, angle, axis); }

} // namespace

Transform::Transform(const glm::vec3& position, const glm::vec3& scale, const glm::quat& rotation)
    : position(position), scale(scale), rotation(rotation)
{
}

glm::mat4 Transform::matrix() const { return glm::scale(matrix_no_scale(), scale); }

glm::mat4 Transform::matrix_no_scale() const
{
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
}

glm::mat4 Transform::inv_matrix() const
{
    const glm::mat4 inverse_scale = glm::scale(glm::mat4(1.0f), 1.0f / scale);
    return glm::translate(inverse_scale * glm::mat4_cast(glm::inverse(rotation)), -position);
}

Transform Transform::inv() const { return Transform(-position, 1.0f / scale, glm::inverse(rotation)); }

glm::vec3 Transform::euler_angles() const { return glm::eulerAngles(rotation); }

void Transform::set_euler_angles(const glm::vec3& angles) { rotation = glm::quat(angles); }

glm::mat3 Transform::local_axes() const { return glm::mat3_cast(rotation); }

glm::vec3 Transform::lateral() const { return local_axes()[0]; }

glm::vec3 Transform::up() const { return local_axes()[1]; }

glm::vec3 Transform::forward() const { return local_axes()[2]; }

// Turning to face backwards is a turn about up, as a player turns around.
void Transform::set_forward(const glm::vec3& direction) { point_axis(2, 1, direction); }

// Turning upside down flips over the lateral axis, nose first.
void Transform::set_up(const glm::vec3& direction) { point_axis(1, 0, direction); }

void Transform::set_lateral(const glm::vec3& direction) { point_axis(0, 1, direction); }

void Transform::point_axis(int column, int half_turn_column, const glm::vec3& direction)
{
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !std::isfinite(length))
        return;  // a zero or broken direction names no way to point
    const glm::vec3 target = direction / length;
    const glm::mat3 axes = local_axes();
    const glm::vec3 current = axes[column];
    if (float_equal(current, target, SAME_DIRECTION_EPSILON))
        return;
    const glm::vec3 turn_axis = glm::cross(current, target);
    if (glm::length(turn_axis) < MIN_TURN_AXIS_LENGTH) {
        // Opposite: no turn axis from the cross product, so a half turn about a perpendicular local axis.
        rotation = turn(glm::pi<float>(), axes[half_turn_column]) * rotation;
        return;
    }
    const float angle = std::acos(std::clamp(glm::dot(current, target), -1.0f, 1.0f));
    rotation = turn(angle, turn_axis) * rotation;
}

void Transform::rotate_x(float angle) { axis_angle(angle, UNIT_X); }

void Transform::rotate_y(float angle) { axis_angle(angle, UNIT_Y); }

void Transform::rotate_z(float angle) { axis_angle(angle, UNIT_Z); }

void Transform::rotate_x_local(float angle) { axis_angle_local(angle, UNIT_X); }

void Transform::rotate_y_local(float angle) { axis_angle_local(angle, UNIT_Y); }

void Transform::rotate_z_local(float angle) { axis_angle_local(angle, UNIT_Z); }

void Transform::axis_angle(float angle, const glm::vec3& axis) { rotation = turn(angle, axis) * rotation; }

void Transform::axis_angle_local(float angle, const glm::vec3& axis) { rotation = rotation * turn(angle, axis); }

Transform Transform::operator*(const Transform& child) const
{
    return Transform(position + rotation * (scale * child.position), scale * child.scale, rotation * child.rotation);
}

Transform& Transform::operator*=(const Transform& other) { return *this = *this * other; }

} // namespace math
