/*
 * Tests the random module's global generator and the draws built on it. The fixture reseeds before
 * every test, so the expected values hold whatever order the tests run in. Integer draws are
 * inclusive and swap reversed bounds, float draws stay within their bounds in either order, and
 * Bool honours its probability. The same seed repeats a mixed sequence exactly, and the
 * generator's first output and early draws are pinned to fixed numbers.
 */
#include <corvane/random/random.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <vector>

namespace {

// Enough draws for each value of the small ranges below (at most five values) to appear, and to
// keep the Bool counts within their bands.
constexpr int DRAWS = 4000;

class RandomTest : public ::testing::Test {
protected:
    // 5489 is mt19937's default seed. The generator is global state, so each test starts from the
    // same point.
    void SetUp() override { random::seed(5489); }
};

// Every value of [lo, hi] comes up and nothing else does.
template <class T>
void expect_covers_exactly(const std::function<T()>& draw, T lo, T hi)
{
    std::set<T> seen;
    for (int i = 0; i < DRAWS; ++i) {
        const T value = draw();
        ASSERT_GE(value, lo);
        ASSERT_LE(value, hi);
        seen.insert(value);
    }
    // The count of distinct values must equal the range's size: Int(-2, 2) must show all 5 values.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(hi - lo) + 1);
}

TEST_F(RandomTest, IntegerBoundsAreInclusiveAndReversedBoundsSwap)
{
    struct Case {
        int lo, hi;
    };
    // {3, 0} and {-5, -9} check that reversed bounds swap; {7, 7} must give 7 on every draw.
    for (const Case c : {Case{0, 3}, Case{-2, 2}, Case{3, 0}, Case{7, 7}, Case{-5, -9}}) {
        SCOPED_TRACE(testing::Message() << "Int(" << c.lo << ", " << c.hi << ")");
        expect_covers_exactly<int>([&] { return random::Int(c.lo, c.hi); }, std::min(c.lo, c.hi), std::max(c.lo, c.hi));
    }
    for (const auto& [lo, hi] : {std::pair<std::size_t, std::size_t>{0, 4}, {4, 0}, {9, 9}}) {
        SCOPED_TRACE(testing::Message() << "SizeT(" << lo << ", " << hi << ")");
        expect_covers_exactly<std::size_t>([&] { return random::SizeT(lo, hi); }, std::min(lo, hi), std::max(lo, hi));
    }
    for (const auto& [lo, hi] : {std::pair<unsigned, unsigned>{5, 7}, {7, 5}}) {
        SCOPED_TRACE(testing::Message() << "Unsigned(" << lo << ", " << hi << ")");
        expect_covers_exactly<unsigned>([&] { return random::Unsigned(lo, hi); }, std::min(lo, hi), std::max(lo, hi));
    }
}

TEST_F(RandomTest, FullRangesAreDefined)
{
    // Spans that overflow the bound type are the classic source of undefined behaviour; the
    // sanitizer build checks that none happens.
    constexpr int int_min = std::numeric_limits<int>::min();
    constexpr int int_max = std::numeric_limits<int>::max();
    constexpr std::size_t size_max = std::numeric_limits<std::size_t>::max();
    bool negative = false, positive = false, above_32_bits = false;
    for (int i = 0; i < 200; ++i) {
        // Reversed full int range: its 2^32 values do not fit in an int span, and both signs must
        // still appear.
        const int value = random::Int(int_max, int_min);
        negative |= value < 0;
        positive |= value > 0;
        // A 64-bit span is drawn from two 32-bit outputs, not one.
        above_32_bits |= random::SizeT(0, size_max) > std::numeric_limits<std::uint32_t>::max();
        EXPECT_GE(random::SizeT(size_max - 1, size_max), size_max - 1);
        // A span of 3 << 40, wider than 32 bits, must stay inside its bounds.
        const std::size_t wide = random::SizeT(10, 10 + (std::size_t{3} << 40));
        EXPECT_TRUE(wide >= 10 && wide <= 10 + (std::size_t{3} << 40)) << wide;
        EXPECT_GE(random::Int(int_max - 1, int_max), int_max - 1);
        random::Unsigned(0, std::numeric_limits<unsigned>::max());
    }
    EXPECT_TRUE(negative && positive);
    EXPECT_TRUE(above_32_bits);
}

TEST_F(RandomTest, FloatsStayBetweenTheirBoundsInEitherOrder)
{
    struct Case {
        float lo, hi;
    };
    // The last case is a tiny interval, checking that bounds hold even at very small magnitudes.
    for (const Case c : {Case{0.0f, 1.0f}, Case{-3.0f, -1.0f}, Case{2.0f, -2.0f}, Case{1e-7f, 2e-7f}}) {
        SCOPED_TRACE(testing::Message() << "Float(" << c.lo << ", " << c.hi << ")");
        const float lo = std::min(c.lo, c.hi), hi = std::max(c.lo, c.hi);
        float smallest = hi, largest = lo;
        for (int i = 0; i < DRAWS; ++i) {
            const float value = random::Float(c.lo, c.hi);
            ASSERT_GE(value, lo);
            ASSERT_LE(value, hi);
            smallest = std::min(smallest, value);
            largest = std::max(largest, value);
        }
        // Spread over the whole interval, not stuck near one end.
        EXPECT_LT(smallest, lo + (hi - lo) * 0.01f);
        EXPECT_GT(largest, hi - (hi - lo) * 0.01f);
    }
    EXPECT_EQ(random::Float(2.5f, 2.5f), 2.5f);
}

TEST_F(RandomTest, BoolHoldsWithItsProbability)
{
    struct Case {
        float probability;
        int least, most; // trues out of DRAWS
    };
    // About ±10% around the expected count: 2000 ± 200 for 0.5 and 1000 ± 150 for 0.25.
    // Probabilities below 0 act as 0 and above 1 act as 1.
    for (const Case c : {Case{0.5f, 1800, 2200}, Case{0.25f, 850, 1150}, Case{0.0f, 0, 0}, Case{1.0f, DRAWS, DRAWS},
                         Case{-1.0f, 0, 0}, Case{2.0f, DRAWS, DRAWS}}) {
        SCOPED_TRACE(testing::Message() << "Bool(" << c.probability << ")");
        int trues = 0;
        for (int i = 0; i < DRAWS; ++i)
            trues += random::Bool(c.probability) ? 1 : 0;
        EXPECT_GE(trues, c.least);
        EXPECT_LE(trues, c.most);
    }
    int trues = 0;
    for (int i = 0; i < DRAWS; ++i)
        trues += random::Bool() ? 1 : 0;
    EXPECT_NEAR(trues, DRAWS / 2, DRAWS / 20) << "even odds by default";
}

TEST_F(RandomTest, SameSeedGivesSameSequenceAcrossAllKinds)
{
    const auto sequence = [] {
        // Doubles hold every kind's values here exactly. Interleaving the kinds checks that they
        // all draw from one shared generator.
        std::vector<double> values;
        for (int i = 0; i < 50; ++i) {
            values.push_back(random::Int(-100, 100));
            values.push_back(static_cast<double>(random::SizeT(0, 1000)));
            values.push_back(random::Unsigned(1, 6));
            values.push_back(random::Float(-1.0f, 1.0f));
            values.push_back(random::Bool());
        }
        return values;
    };
    random::seed(42);
    const std::vector<double> first = sequence();
    random::seed(42);
    EXPECT_EQ(sequence(), first);
    random::seed(43);
    // A different seed must change at least one value in the sequence.
    EXPECT_NE(sequence(), first);
}

TEST_F(RandomTest, GeneratorIsTheStandardTwisterAndDrawsAreLibraryIndependent)
{
    // The published first output of mt19937 under its default seed.
    EXPECT_EQ(random::get_generator()(), 3499211612u);
    // The engine's own distributions: these values hold on every standard library.
    random::seed(5489);
    std::vector<int> digits;
    for (int i = 0; i < 5; ++i)
        digits.push_back(random::Int(0, 9));
    EXPECT_EQ(digits, (std::vector<int>{2, 2, 4, 5, 4}));
    random::seed(5489);
    // The first Float(0, 1) equals the first 32-bit output divided by 2^32 - 1, to within a few
    // float ulps, so one output gives one float.
    EXPECT_FLOAT_EQ(random::Float(0.0f, 1.0f), 3499211612.0f / 4294967295.0f);
}

} // namespace
