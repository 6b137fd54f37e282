/*
 * Tests math::Color, four floats in r, g, b, a order that default to opaque white. It converts to
 * and from glm vectors. Casting to unsigned packs it into 32 bits with red in the low byte, each
 * channel scaled by 255, truncated and kept modulo 256. Equality compares the floats exactly,
 * never the packed form. Operators with a scalar leave alpha alone, while operators between two
 * colours work on all four channels.
 */
#include <lintel/math/color.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

void expect_channels(const math::Color& c, float r, float g, float b, float a)
{
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}

// Shorthand for the explicit conversion to the packed 32-bit form.
unsigned int pack(const math::Color& c) { return static_cast<unsigned int>(c); }

TEST(Color, DefaultIsOpaqueWhiteWithContiguousChannels)
{
    math::Color c;
    expect_channels(c, 1, 1, 1, 1);
    c = math::Color(0.1f, 0.2f, 0.3f, 0.4f);
    const float* data = c.data();
    EXPECT_EQ(data[0], 0.1f);
    EXPECT_EQ(data[1], 0.2f);
    EXPECT_EQ(data[2], 0.3f);
    EXPECT_EQ(data[3], 0.4f);
}

TEST(Color, ConvertsToAndFromGlmVectors)
{
    expect_channels(math::Color(glm::vec3(0.1f, 0.2f, 0.3f)), 0.1f, 0.2f, 0.3f, 1.0f);
    expect_channels(math::Color(glm::vec4(0.1f, 0.2f, 0.3f, 0.4f)), 0.1f, 0.2f, 0.3f, 0.4f);
    const math::Color c(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(glm::vec4(c), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(glm::vec3(c), glm::vec3(0.1f, 0.2f, 0.3f));
}

struct PackCase {
    float channel;
    unsigned int byte;
};

// Lets gtest print a failing case as channel and expected byte rather than raw bytes.
void PrintTo(const PackCase& c, std::ostream* os) { *os << c.channel << " packs to " << c.byte; }

class ColorPacking : public ::testing::TestWithParam<PackCase> {};

// Each channel lands in its own byte, red lowest, whatever the other channels hold.
TEST_P(ColorPacking, ChannelTruncatesIntoItsByte)
{
    const PackCase c = GetParam();
    // The other channels are zero, so the packed value holds only this channel's byte at its
    // shift.
    EXPECT_EQ(pack(math::Color(c.channel, 0, 0, 0)), c.byte);
    EXPECT_EQ(pack(math::Color(0, c.channel, 0, 0)), c.byte << 8);
    EXPECT_EQ(pack(math::Color(0, 0, c.channel, 0)), c.byte << 16);
    EXPECT_EQ(pack(math::Color(0, 0, 0, c.channel)), c.byte << 24);
}

INSTANTIATE_TEST_SUITE_P(
    Channels, ColorPacking,
    ::testing::Values(PackCase{0.0f, 0}, PackCase{1.0f, 255},
                      PackCase{0.5f, 127},  // truncation, not rounding
                      PackCase{1.5f, 126},  // low eight bits of 382: no clamping
                      PackCase{2.0f, 254},  // 510
                      // Out of range stays defined: the truncated value wraps modulo 256.
                      PackCase{-0.5f, 129},  // -127
                      PackCase{-1.0f, 1},    // -255
                      PackCase{1.0e9f, 0},   // 255,000,000,000 is a multiple of 256
                      PackCase{std::numeric_limits<float>::max(), 0},
                      PackCase{std::numeric_limits<float>::infinity(), 0},
                      PackCase{-std::numeric_limits<float>::infinity(), 0},
                      PackCase{std::numeric_limits<float>::quiet_NaN(), 0}));

// These concepts test at compile time whether an expression compiles; the static_asserts below use
// them to show that Color has no == against unsigned and no <.
template <class A, class B>
concept EqualityComparable = requires(const A& a, const B& b) { a == b; };
template <class A, class B>
concept Ordered = requires(const A& a, const B& b) { a < b; };

TEST(Color, EqualityComparesEveryChannelExactly)
{
    const math::Color c(0.1f, 0.2f, 0.3f, 0.4f);
    const math::Color close_by(0.1001f, 0.2001f, 0.3001f, 0.4001f);
    // For example, 0.1f*255 and 0.1001f*255 both truncate to 25, so the packed forms match. That
    // makes the inequality below a test of the floats and not of the bytes.
    ASSERT_EQ(pack(c), pack(close_by)) << "the same bytes";
    EXPECT_FALSE(c == close_by);
    EXPECT_TRUE(c != close_by);
    EXPECT_TRUE(c == math::Color(0.1f, 0.2f, 0.3f, 0.4f));
    for (int channel = 0; channel < 4; ++channel) {
        math::Color other = c;
        // data() is writable. Nudging one channel at a time by 1e-6 shows that each channel takes
        // part in ==.
        other.data()[channel] += 1e-6f;
        EXPECT_NE(c, other) << "channel " << channel;
    }
    // Nothing compares through the packed form.
    static_assert(!EqualityComparable<math::Color, unsigned int>);
    static_assert(!Ordered<math::Color, math::Color>);
}

TEST(Color, PackedRedRoundTripsThroughNamedRed)
{
    // Red is the lowest byte and alpha the highest, both 255, with green and blue 0.
    const unsigned int opaque_red = 0xFF0000FFu;
    expect_channels(math::Color(opaque_red), 1, 0, 0, 1);
    EXPECT_EQ(math::Color(opaque_red).r, 1.0f);  // exactly, not nearly
    EXPECT_EQ(pack(math::Color::red(1)), opaque_red);
}

TEST(Color, EveryByteSurvivesUnpackingAndPacking)
{
    for (unsigned int byte = 0; byte < 256; ++byte) {
        // Over the loop, each of the four byte positions takes every value from 0 to 255, so any
        // value must survive an unpack and repack in any channel.
        const unsigned int packed = byte | ((255 - byte) << 8) | (byte << 16) | ((byte ^ 0x5A) << 24);
        EXPECT_EQ(pack(math::Color(packed)), packed) << "byte " << byte;
    }
}

TEST(Color, ScalarOperatorsLeaveAlphaAlone)
{
    // Red, green and blue go from 1 to 0.5, and alpha happens to start at 0.5 and stays there.
    expect_channels(math::Color(1, 1, 1, 0.5f) * 0.5f, 0.5f, 0.5f, 0.5f, 0.5f);
    expect_channels(0.5f * math::Color(1, 1, 1, 0.5f), 0.5f, 0.5f, 0.5f, 0.5f);
    // Dividing by 4 is exact in binary, and alpha 0.8 is untouched.
    expect_channels(math::Color(1, 0.5f, 0.25f, 0.8f) / 4.0f, 0.25f, 0.125f, 0.0625f, 0.8f);

    math::Color c(1, 1, 1, 0.5f);
    c *= 2.0f;
    expect_channels(c, 2, 2, 2, 0.5f);
    c /= 2.0f;
    expect_channels(c, 1, 1, 1, 0.5f);
}

TEST(Color, ColourOperatorsWorkOnAllFourChannels)
{
    const math::Color a(0.5f, 0.4f, 0.3f, 0.5f);
    const math::Color b(0.25f, 0.2f, 0.1f, 0.5f);
    // Alpha is added too: 0.5 + 0.5 gives 1.
    expect_channels(a + b, 0.75f, 0.6f, 0.4f, 1.0f);
    expect_channels(a - b, 0.25f, 0.2f, 0.2f, 0.0f);
    expect_channels(a * b, 0.125f, 0.08f, 0.03f, 0.25f);
    expect_channels(a / b, 2.0f, 2.0f, 3.0f, 1.0f);

    math::Color c = a;
    c += b;
    c -= b;
    c *= b;
    c /= b;
    // Adding and subtracting, then multiplying and dividing by b, brings the values back within
    // the 4-ULP margin of EXPECT_FLOAT_EQ.
    expect_channels(c, 0.5f, 0.4f, 0.3f, 0.5f);

    // Negation also flips alpha, so default white becomes -1 in every channel.
    expect_channels(-math::Color(), -1, -1, -1, -1);
    expect_channels(+a, 0.5f, 0.4f, 0.3f, 0.5f);
}

TEST(Color, NamedColoursTakeTheirAlpha)
{
    expect_channels(math::Color::white(0.1f), 1, 1, 1, 0.1f);
    expect_channels(math::Color::black(0.2f), 0, 0, 0, 0.2f);
    // grey takes the level first, used for all three colour channels, and alpha second.
    expect_channels(math::Color::grey(0.4f, 0.3f), 0.4f, 0.4f, 0.4f, 0.3f);
    expect_channels(math::Color::red(0.4f), 1, 0, 0, 0.4f);
    expect_channels(math::Color::green(0.5f), 0, 1, 0, 0.5f);
    expect_channels(math::Color::blue(0.6f), 0, 0, 1, 0.6f);
    expect_channels(math::Color::yellow(0.7f), 1, 1, 0, 0.7f);
    expect_channels(math::Color::magenta(0.8f), 1, 0, 1, 0.8f);
    expect_channels(math::Color::cyan(0.9f), 0, 1, 1, 0.9f);
}

} // namespace
