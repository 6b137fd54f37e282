/*
 * Tests the round clock in two ways. Tables of cases check the pure helpers clock_digits,
 * round_winner and is_lit_pulse. Scene tests check the Gameloop component on the "Timer" object of
 * the clock levels. Each scene test loads a level, then sets fields and runs frames. It checks the
 * digit sprites, the victory events, and the pulse's colour and size.
 */
#include "flow_scene.h"

#include "flow/gameloop.h"
#include "materials/building.h"

#include <corvane/graphics/sprite.h>

#include <array>
#include <limits>

namespace test {
namespace {

TEST(ClockDigits, ShowTheWholeSecondsLeftDigitByDigit)
{
    struct Case {
        float round;
        float elapsed;
        int seconds, hundreds, tens, units;
    };
    // Example for the first case: 100 - 12.4 = 87.6, which truncates to 87, giving hundreds 0,
    // tens 8 and units 7. Hundreds is the whole count divided by 100, so 1234 gives 12. Very large
    // or infinite values clamp to the int limits: 2147483647 gives 21474836, 4 and 7, and negative
    // results keep their sign in every digit.
    const Case cases[] = {
        {100.0f, 12.4f, 87, 0, 8, 7},
        {100.0f, 0.0f, 100, 1, 0, 0},
        {501.0f, 0.5f, 500, 5, 0, 0},
        {100.0f, 99.5f, 0, 0, 0, 0},    // under a second left reads 0
        {100.0f, 100.5f, 0, 0, 0, 0},   // truncated toward zero, not down
        {100.0f, 102.0f, -2, 0, 0, -2}, // past the end: no texture for the units
        {1234.0f, 0.0f, 1234, 12, 3, 4}, // a thousand seconds and more: no texture for the hundreds
        // Rounds beyond a whole number of seconds show its limits, without a texture either.
        {1e30f, 0.0f, 2147483647, 21474836, 4, 7},
        {std::numeric_limits<float>::infinity(), 5.0f, 2147483647, 21474836, 4, 7},
        {-1e30f, 0.0f, -2147483647 - 1, -21474836, -4, -8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.round << " - " << c.elapsed);
        const ClockDigits digits = clock_digits(c.round, c.elapsed);
        EXPECT_EQ(digits.seconds, c.seconds);
        EXPECT_EQ(digits.hundreds, c.hundreds);
        EXPECT_EQ(digits.tens, c.tens);
        EXPECT_EQ(digits.units, c.units);
    }
}

// Builds a recipe of size elements whose first delivered entries are marked delivered, so
// delivered must not exceed size.
Building building_of(Team team, int level, int delivered, int size = 4)
{
    Building building;
    building.mMyPlayer = team;
    building.level = level;
    building.recipe.mElements.resize(static_cast<std::size_t>(size));
    for (int i = 0; i < delivered; ++i)
        building.recipe.mElements[static_cast<std::size_t>(i)].delivered = true;
    return building;
}

TEST(RoundWinner, HigherLevelThenMoreDeliveredElseADraw)
{
    struct Case {
        const char* what;
        std::vector<std::array<int, 3>> buildings; // team, level, delivered
        int winner;
    };
    // Level decides first, then the count of delivered elements. In the last case, red's level-2
    // buildings have 1 and 3 deliveries. The best of them, 3, ties blue's 3, so the result is a
    // draw. In the case before it, red's level-1 building loses to the leaders whatever its
    // deliveries.
    const Case cases[] = {
        {"the higher building wins whatever the deliveries", {{0, 4, 0}, {1, 2, 4}}, Team::red},
        {"the higher building wins, blue", {{0, 1, 3}, {1, 3, 0}}, Team::blue},
        {"same level: more delivered wins", {{0, 3, 2}, {1, 3, 1}}, Team::red},
        {"same level: more delivered wins, blue", {{0, 3, 0}, {1, 3, 3}}, Team::blue},
        {"same level and deliveries: a draw", {{0, 3, 2}, {1, 3, 2}}, Team::draw},
        {"nothing at all: a draw", {{0, 0, 0}, {1, 0, 0}}, Team::draw},
        {"no buildings: a draw", {}, Team::draw},
        {"one building wins alone", {{1, 0, 0}}, Team::blue},
        {"a lower third building does not matter", {{0, 2, 1}, {1, 2, 0}, {0, 1, 4}}, Team::red},
        {"a tie among the best deliveries of the leaders", {{0, 2, 1}, {1, 2, 3}, {0, 2, 3}}, Team::draw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Building> buildings;
        for (const auto& [team, level, delivered] : c.buildings)
            buildings.push_back(building_of(Team(static_cast<std::uint32_t>(team)), level, delivered));
        std::vector<Building*> pointers;
        for (Building& building : buildings)
            pointers.push_back(&building);
        EXPECT_EQ(round_winner(pointers).value, static_cast<std::uint32_t>(c.winner));
    }
}

class ClockTest : public FlowScene {
protected:
    // The three digit sprites are digits[0] to digits[2]. Each test checks all three.
    Gameloop& clock() const { return component<Gameloop>("Timer"); }
    Sprite& digit(std::size_t i) const { return *clock().digits[i]; }
};

// Without start the clock stays hidden and elapsed stays 0. Showing the timer makes the digits
// visible at once, before any frame runs.
TEST_F(ClockTest, AWaitingClockHidesItsDigitsAndNeverEndsTheRound)
{
    load("clock");
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(digit(i).is_visible()) << i;
    run_seconds(5.0f);
    EXPECT_FLOAT_EQ(clock().elapsed, 0.0f);
    EXPECT_TRUE(events.victories.empty());

    clock().start = true;
    clock().set_timer_visible(true);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(digit(i).is_visible()) << i;
    run_frame();
    EXPECT_EQ(digit(0).texture().key(), "0");
    EXPECT_EQ(digit(1).texture().key(), "0");
    EXPECT_EQ(digit(2).texture().key(), "1");
}

TEST_F(ClockTest, TimeOutNamesTheHigherBuildingEveryFrameUntilSomethingPauses)
{
    load("clock");
    component<Building>("BlueHouse").level = 2;
    clock().start = true;
    // frames_until counts frames up to the first victory event. At 60 frames a second, 120 frames
    // is the two seconds named below.
    const std::uint64_t frames = frames_until([&] { return !events.victories.empty(); });
    EXPECT_NEAR(static_cast<double>(frames), 120.0, 1.0) << "two seconds";
    run_frames(3);
    // There is one event at the time-out and one for each of the three further frames.
    EXPECT_EQ(events.victories, (std::vector<int>{Team::blue, Team::blue, Team::blue, Team::blue}))
        << "nothing latches the time-out";

    main().pause().set_pause(true);
    run_frames(3);
    EXPECT_EQ(events.victories.size(), 4u) << "a paused clock stands still";
}

// With no buildings, round_winner finds no leader and names a draw once this level's round runs
// out within 1.1 s.
TEST_F(ClockTest, ALevelWithoutBuildingsEndsInADraw)
{
    load("clock_without_buildings");
    run_seconds(1.1f);
    ASSERT_FALSE(events.victories.empty());
    EXPECT_EQ(events.victories.front(), static_cast<int>(Team::draw));
}

TEST(ClockPulse, LitInEvenSecondsPlainInOddOrNegativeOnes)
{
    // Only even seconds from 0 up are lit. -2 is even but negative, so it stays plain.
    const std::pair<int, bool> cases[] = {{20, true}, {19, false}, {2, true}, {1, false}, {0, true}, {-1, false}, {-2, false}};
    for (const auto& [seconds, lit] : cases)
        EXPECT_EQ(is_lit_pulse(seconds), lit) << seconds;
}

TEST_F(ClockTest, PulsesStartFromTheFlashingSecondOnAndGlideTheDigitSize)
{
    load("clock");
    Gameloop& loop = clock();
    // With a 30 s round, elapsed 9 leaves 21 s: too early for a pulse. Elapsed 10 leaves 20 s,
    // which is even and lit, so green drops to 0 and the digits grow to 2. Elapsed 11 leaves 19 s,
    // which is plain and returns to 0.5.
    loop.time_for_round = 30.0f;
    loop.flashing_start_second = 20;
    const math::Color normal = loop.normal_color;
    EXPECT_FLOAT_EQ(normal.r, 0.9f) << "the first digit's own colour";

    struct Case {
        float elapsed; // seconds left: 30 - elapsed
        bool pulse;
        bool lit;
        float size_after; // the digits' scale once the pulse has run
    };
    const Case cases[] = {
        {9.0f, false, false, 0.5f},  // 21 left: too early
        {10.0f, true, true, 2.0f},   // 20 left: lit, grows to flash_size
        {11.0f, true, false, 0.5f},  // 19 left: plain, back to the original size
    };
    loop.start = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        loop.elapsed = c.elapsed;
        loop.show_remaining_time();
        EXPECT_EQ(loop.flashing, c.pulse);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(digit(i).color().g, c.lit ? 0.0f : normal.g) << "digit " << i;
        // Only the pulse's queue runs while the clock is held.
        loop.start = false;
        // With start false, the clock's elapsed time does not move, so the second only plays out
        // the pulse's queue.
        run_seconds(1.0f);
        loop.start = true;
        EXPECT_FALSE(loop.flashing) << "a pulse lasts 0.98 s";
        EXPECT_NEAR(object("Units").transform().scale.x, c.size_after, 1e-4f);
    }
}

} // namespace
} // namespace test
