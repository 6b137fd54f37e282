#pragma once

#include <lintel/export.h>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace math {

// An RGBA colour of four floats, nominally 0..1 but never clamped.
class LINTEL_API Color {
public:
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    Color() = default;
    Color(float red, float green, float blue, float alpha);
    Color(const glm::vec3& rgb);
    Color(const glm::vec4& rgba);
    // Red in the lowest byte, alpha in the highest.
    Color(unsigned int packed);

    operator glm::vec4() const;
    operator glm::vec3() const;
    // Each channel times 255, truncated toward zero, low eight bits kept.
    operator unsigned int() const;

    float* data();
    const float* data() const;

    // Every channel exactly equal. Without it a comparison would go through the packed form
    // and take colours a fraction of a byte apart for equal; for the same reason colours have
    // no order.
    bool operator==(const Color& other) const = default;
    auto operator<=>(const Color& other) const = delete;

    Color& operator+=(const Color& other);
    Color& operator-=(const Color& other);
    Color& operator*=(const Color& other);
    Color& operator/=(const Color& other);
    // Scalars scale r, g and b only; alpha stays.
    Color& operator*=(float value);
    Color& operator/=(float value);

    static Color white(float alpha);
    static Color black(float alpha);
    static Color grey(float value, float alpha);
    static Color red(float alpha);
    static Color green(float alpha);
    static Color blue(float alpha);
    static Color yellow(float alpha);
    static Color magenta(float alpha);
    static Color cyan(float alpha);
};

LINTEL_API Color operator+(const Color& lhs, const Color& rhs);
LINTEL_API Color operator-(const Color& lhs, const Color& rhs);
LINTEL_API Color operator*(const Color& lhs, const Color& rhs);
LINTEL_API Color operator/(const Color& lhs, const Color& rhs);
LINTEL_API Color operator*(const Color& color, float value);
LINTEL_API Color operator*(float value, const Color& color);
LINTEL_API Color operator/(const Color& color, float value);
LINTEL_API Color operator-(const Color& color);
LINTEL_API Color operator+(const Color& color);

} // namespace math
