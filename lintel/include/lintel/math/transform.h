#pragma once

#include <lintel/export.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace math {

// Where an object is: matrix = T(position) · R(rotation) · S(scale), column vectors.
// The rotation's columns are the local axes: lateral (+X), up (+Y), forward (+Z).
class LINTEL_API Transform {
public:
    glm::vec3 position{0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f, 1.0f, 1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    Transform() = default;
    Transform(const glm::vec3& position, const glm::vec3& scale, const glm::quat& rotation);

    glm::mat4 matrix() const;
    glm::mat4 matrix_no_scale() const;
    // The exact inverse of matrix().
    glm::mat4 inv_matrix() const;
    // Inverts each field on its own (position only negated); inv().matrix() is not
    // the inverse of matrix() in general, use inv_matrix() for that.
    Transform inv() const;

    // Radians: pitch about X, yaw about Y, roll about Z.
    glm::vec3 euler_angles() const;
    void set_euler_angles(const glm::vec3& angles);

    glm::mat3 local_axes() const;
    glm::vec3 lateral() const;
    glm::vec3 up() const;
    glm::vec3 forward() const;

    // Shortest turn that points the axis along the direction; no roll is imposed.
    void set_forward(const glm::vec3& direction);
    void set_up(const glm::vec3& direction);
    void set_lateral(const glm::vec3& direction);

    // Turns about the parent space's axes.
    void rotate_x(float angle);
    void rotate_y(float angle);
    void rotate_z(float angle);
    // Turns about the transform's own axes.
    void rotate_x_local(float angle);
    void rotate_y_local(float angle);
    void rotate_z_local(float angle);
    void axis_angle(float angle, const glm::vec3& axis);
    void axis_angle_local(float angle, const glm::vec3& axis);

    // Parent · child: the child's transform in the parent's parent space.
    Transform operator*(const Transform& child) const;
    Transform& operator*=(const Transform& other);

private:
    void point_axis(int column, int half_turn_column, const glm::vec3& direction);
};

} // namespace math
