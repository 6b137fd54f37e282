/*
 * Tests keyboard state in the input module. Keys are pressed and released through the testing
 * hooks, and each change becomes visible at the next begin_frame. is_pressed reports a key only in
 * the frame it went down, while is_down reports it for as long as it is held. The lock keys flip
 * their state on each press. The fixture resets all input state before and after each test and
 * numbers frames from 0.
 */
#include <corvane/input/frame.h>
#include <corvane/input/keyboard.h>
#include <corvane/input/testing.h>

#include <gtest/gtest.h>

namespace {

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override { input::detail::reset(); }
    void TearDown() override { input::detail::reset(); }

    void next_frame() { input::detail::begin_frame(mFrame++); }

    std::uint64_t mFrame = 0;
};

TEST_F(Keyboard, APressCountsOnlyInItsFirstFrameWhileHoldingLasts)
{
    input::testing::press_key(Key::SPACE);
    next_frame();
    EXPECT_TRUE(input::is_pressed(Key::SPACE));
    // Code 32 and Key::SPACE are the same key, so the numeric and Key overloads agree.
    EXPECT_TRUE(input::key_is_pressed(32));
    EXPECT_TRUE(input::is_down(Key::SPACE));

    next_frame();
    EXPECT_FALSE(input::is_pressed(Key::SPACE));
    EXPECT_TRUE(input::is_down(Key::SPACE));
    EXPECT_TRUE(input::key_is_down(Key::SPACE));

    // Pressing a held key again is no new press.
    input::testing::press_key(Key::SPACE);
    next_frame();
    EXPECT_FALSE(input::is_pressed(Key::SPACE));

    input::testing::release_key(Key::SPACE);
    next_frame();
    EXPECT_FALSE(input::is_down(Key::SPACE));
    EXPECT_FALSE(input::is_pressed(Key::SPACE));

    input::testing::press_key(Key::SPACE);
    next_frame();
    EXPECT_TRUE(input::is_pressed(Key::SPACE));
}

TEST_F(Keyboard, ATapIsDownForExactlyOneFrame)
{
    input::testing::tap_key(Key::RETURN);
    next_frame();
    // RETURN is read here by its code, 13.
    EXPECT_TRUE(input::is_pressed(13));
    EXPECT_TRUE(input::is_down(13));
    next_frame();
    EXPECT_FALSE(input::is_pressed(13));
    EXPECT_FALSE(input::is_down(13));
}

TEST_F(Keyboard, APressAndReleaseWithinOneFrameStillCountsAsPressed)
{
    input::testing::press_key(Key::P);
    input::testing::release_key(Key::P);
    next_frame();
    // A press and release in the same frame still counts as pressed, though the key is not down at
    // the frame's end.
    EXPECT_TRUE(input::is_pressed(Key::P));
    EXPECT_FALSE(input::is_down(Key::P));
}

TEST_F(Keyboard, QueuedInputWaitsForTheNextFrame)
{
    input::testing::press_key(Key::W);
    EXPECT_FALSE(input::is_down(Key::W));
    next_frame();
    EXPECT_TRUE(input::is_down(Key::W));
}

TEST_F(Keyboard, CodesOutsideTheKeyboardAreNeverDown)
{
    // Code 300 lies beyond the keyboard: it is ignored, and it does not reach the key at 300 −
    // Key::count either.
    input::testing::press_key(300);
    next_frame();
    EXPECT_FALSE(input::is_pressed(300));
    EXPECT_FALSE(input::is_down(300));
    EXPECT_FALSE(input::is_down(300 - Key::count));
}

TEST_F(Keyboard, LockKeysToggleOnEachPress)
{
    EXPECT_FALSE(input::caps_locked());
    EXPECT_FALSE(input::num_locked());
    input::testing::tap_key(Key::CAPITAL);
    next_frame();
    EXPECT_TRUE(input::caps_locked());
    next_frame();
    EXPECT_TRUE(input::caps_locked()); // releasing keeps the lock
    // A second caps tap turns caps lock off while num lock turns on in the same frame.
    input::testing::tap_key(Key::CAPITAL);
    input::testing::tap_key(Key::NUMLOCK);
    next_frame();
    EXPECT_FALSE(input::caps_locked());
    EXPECT_TRUE(input::num_locked());
}

} // namespace
