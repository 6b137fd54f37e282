/*
 * Implements Color as channel-wise arithmetic on four floats, with conversion to and from a packed
 * 32-bit form that has red in the low byte. Unpacking scales each byte by BYTE_TO_UNIT. Packing
 * scales each channel by 255, truncates it and wraps it to one byte, so out-of-range channels
 * still give a defined byte.
 */
#include <lintel/math/color.h>

#include <cmath>

namespace math {

namespace {

// 1/255 as a float; 255 times it is exactly 1.0f.
constexpr float BYTE_TO_UNIT = 0.003921569f;

// A byte of 0x80 gives 128 × BYTE_TO_UNIT, about 0.502.
float unpack_channel(unsigned int packed, unsigned int shift)
{
    return static_cast<float>((packed >> shift) & 0xFFu) * BYTE_TO_UNIT;
}

// The low eight bits of channel * 255 truncated toward zero, taken as a
// two's-complement wrap so negative, huge and 1.5-like values stay defined.
unsigned int pack_channel(float channel)
{
    // 0.5 gives 127.5, truncated to 127; 1.0 gives 255.
    const double scaled = std::trunc(static_cast<double>(channel) * 255.0);
    if (!std::isfinite(scaled))
        return 0u;  // NaN and infinities have no low bits; they pack as 0
    double wrapped = std::fmod(scaled, 256.0);  // exact for any finite value
    // fmod keeps the sign, so negative values are lifted into 0..255: -0.5 gives -127, then 129.
    // On the high side, 1.5 gives 382, then 126.
    if (wrapped < 0.0)
        wrapped += 256.0;
    return static_cast<unsigned int>(wrapped);
}

} // namespace

Color::Color(float red, float green, float blue, float alpha)
    : r(red), g(green), b(blue), a(alpha)
{
}

Color::Color(const glm::vec3& rgb) : r(rgb.x), g(rgb.y), b(rgb.z), a(1.0f) {}

Color::Color(const glm::vec4& rgba) : r(rgba.x), g(rgba.y), b(rgba.z), a(rgba.w) {}

Color::Color(unsigned int packed)
    : r(unpack_channel(packed, 0)),
      g(unpack_channel(packed, 8)),
      b(unpack_channel(packed, 16)),
      a(unpack_channel(packed, 24))
{
}

Color::operator glm::vec4() const { return {r, g, b, a}; }

Color::operator glm::vec3() const { return {r, g, b}; }

Color::operator unsigned int() const
{
    // For example, {1, 0.5, 0, 1} packs to 0xFF007FFF.
    return pack_channel(r) | (pack_channel(g) << 8) | (pack_channel(b) << 16) | (pack_channel(a) << 24);
}

float* Color::data() { return &r; }

const float* Color::data() const { return &r; }

Color& Color::operator+=(const Color& other)
{
    r += other.r;
    g += other.g;
    b += other.b;
    a += other.a;
    return *this;
}

Color& Color::operator-=(const Color& other)
{
    r -= other.r;
    g -= other.g;
    b -= other.b;
    a -= other.a;
    return *this;
}

Color& Color::operator*=(const Color& other)
{
    r *= other.r;
    g *= other.g;
    b *= other.b;
    a *= other.a;
    return *this;
}

Color& Color::operator/=(const Color& other)
{
    // Nothing checks for zero: a zero channel in other gives an infinite or NaN channel.
    r /= other.r;
    g /= other.g;
    b /= other.b;
    a /= other.a;
    return *this;
}

Color& Color::operator*=(float value)
{
    r *= value;
    g *= value;
    b *= value;
    return *this;
}

Color& Color::operator/=(float value)
{
    // Multiplies by the reciprocal, so alpha stays unchanged here too. Dividing by 4 scales by
    // 0.25, and dividing by 0 makes r, g and b infinite or NaN.
    return *this *= 1.0f / value;
}

Color Color::white(float alpha) { return {1.0f, 1.0f, 1.0f, alpha}; }
Color Color::black(float alpha) { return {0.0f, 0.0f, 0.0f, alpha}; }
Color Color::grey(float value, float alpha) { return {value, value, value, alpha}; }
Color Color::red(float alpha) { return {1.0f, 0.0f, 0.0f, alpha}; }
Color Color::green(float alpha) { return {0.0f, 1.0f, 0.0f, alpha}; }
Color Color::blue(float alpha) { return {0.0f, 0.0f, 1.0f, alpha}; }
Color Color::yellow(float alpha) { return {1.0f, 1.0f, 0.0f, alpha}; }
Color Color::magenta(float alpha) { return {1.0f, 0.0f, 1.0f, alpha}; }
Color Color::cyan(float alpha) { return {0.0f, 1.0f, 1.0f, alpha}; }

// Each binary operator copies the left colour and applies the compound form, so each pair shares
// one rule.
Color operator+(const Color& lhs, const Color& rhs) { return Color(lhs) += rhs; }
Color operator-(const Color& lhs, const Color& rhs) { return Color(lhs) -= rhs; }
Color operator*(const Color& lhs, const Color& rhs) { return Color(lhs) *= rhs; }
Color operator/(const Color& lhs, const Color& rhs) { return Color(lhs) /= rhs; }
Color operator*(const Color& color, float value) { return Color(color) *= value; }
// Gives the same result as colour times value.
Color operator*(float value, const Color& color) { return Color(color) *= value; }
Color operator/(const Color& color, float value) { return Color(color) /= value; }
// Negates alpha too, unlike multiplying by -1.0f, which keeps alpha.
Color operator-(const Color& color) { return {-color.r, -color.g, -color.b, -color.a}; }
Color operator+(const Color& color) { return color; }

} // namespace math
