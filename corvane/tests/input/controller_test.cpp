/*
 * Tests the controller layer of the input module through its testing hooks, which connect ports
 * and set buttons, triggers and sticks. Each change becomes visible only at the next begin_frame.
 * Controller is a handle that claims a port: find_unused hands out connected, unclaimed ports in
 * index order, and try_allocate claims a given port whether plugged in or not. The claim lasts
 * while any copy of the handle exists. Readings work by port index and by handle, with per-frame
 * edges, a stick dead zone, and connection and focus events sent once through the event
 * dispatcher.
 */
#include <corvane/event/event_handler.h>
#include <corvane/input/controller.h>
#include <corvane/input/controller_events.h>
#include <corvane/input/frame.h>
#include <corvane/input/keyboard.h>
#include <corvane/input/testing.h>
#include <corvane/window/keyboard_focus.h>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

namespace {

using input::controller::Controller;
using input::controller::Slot;

class Controllers : public ::testing::Test {
protected:
    // Input state is global, so it is reset on both sides of each test to keep the tests
    // independent of each other.
    void SetUp() override { input::detail::reset(); }
    void TearDown() override { input::detail::reset(); }

    // Each call starts a new frame with a rising number, and queued input is applied then.
    void next_frame() { input::detail::begin_frame(mFrame++); }
    // Connects the listed ports and starts a frame so that the connections take effect.
    void plug(std::initializer_list<unsigned> slots)
    {
        for (unsigned slot : slots)
            input::testing::connect(slot);
        next_frame();
    }

    std::uint64_t mFrame = 0;
};

TEST_F(Controllers, FindUnusedClaimsConnectedPortsInOrder)
{
    EXPECT_FALSE(input::controller::find_unused()) << "nothing is plugged in";
    plug({1, 3});

    // Claims go in port order over the connected ports 1 and 3. A third claim, with both taken,
    // returns an empty handle.
    Controller first = input::controller::find_unused();
    Controller second = input::controller::find_unused();
    Controller third = input::controller::find_unused();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(first.slot(), Slot(1));
    EXPECT_EQ(second.slot(), Slot(3));
    EXPECT_FALSE(third);
    EXPECT_TRUE(third == nullptr);
    EXPECT_TRUE(first != nullptr);
}

TEST_F(Controllers, APortIsFreeAgainOnceItsLastHandleIsGone)
{
    plug({0});
    {
        Controller held = input::controller::find_unused();
        Controller copy = held;
        // Emptying one handle leaves the port claimed while its copy lives. Leaving the scope
        // destroys the copy and frees the port.
        held = Controller();
        EXPECT_TRUE(input::controller::is_allocated(Slot(0))) << "the copy still holds the port";
        EXPECT_FALSE(input::controller::try_allocate(Slot(0)));
    }
    EXPECT_FALSE(input::controller::is_allocated(Slot(0)));
    EXPECT_TRUE(input::controller::try_allocate(Slot(0)));
}

TEST_F(Controllers, TryAllocateTakesOnlyValidUnclaimedPorts)
{
    EXPECT_FALSE(input::controller::try_allocate(Slot())) << "the default slot names no port";
    // Both the default slot and a slot equal to max_controllers are out of range and cannot be
    // claimed.
    EXPECT_FALSE(input::controller::try_allocate(Slot(input::controller::max_controllers)));

    // A port keeps its players even while unplugged: the claim does not need a controller.
    Controller kept = input::controller::try_allocate(Slot(2));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept.slot(), Slot(2));
    EXPECT_FALSE(input::controller::try_allocate(Slot(2)));

    // find_unused skips a claimed port even after it is connected.
    plug({2});
    EXPECT_FALSE(input::controller::find_unused()) << "port 2 is claimed already";
}

TEST_F(Controllers, AnEmptyHandleReadsAsNothing)
{
    Controller empty;
    EXPECT_EQ(empty.slot(), Slot());
    EXPECT_FALSE(empty.is_pressed(Button::A));
    EXPECT_EQ(empty.left_trigger(), 0.0f);
    // An empty handle names no port, so every reading is the released or zero value.
    EXPECT_EQ(empty.left_joystick(0.2f), glm::vec2(0.0f));
}

TEST_F(Controllers, ButtonsHaveEdgesPerPort)
{
    plug({0, 1});
    Controller pad = input::controller::try_allocate(Slot(1));
    // The button is only queued here; the next frame applies it.
    input::testing::set_button(1, Button::A, true);
    next_frame();
    EXPECT_TRUE(pad.is_pressed(Button::A));
    // Index 12 and Button::A are the same button, as ButtonNames checks, so the numeric and Button
    // overloads agree.
    EXPECT_TRUE(input::controller::button_is_pressed(1, 12));
    EXPECT_TRUE(input::is_pressed(1u, Button(12)));
    EXPECT_FALSE(input::controller::button_is_pressed(0, Button::A));

    // A second frame with the button held ends the press edge while the button stays down.
    next_frame();
    EXPECT_FALSE(pad.is_pressed(Button::A));
    EXPECT_TRUE(input::controller::button_is_down(1, Button::A));

    // A tap is pressed and down for one frame only. Releasing A in the same frame ends its down
    // state.
    input::testing::tap_button(1, Button::Y);
    input::testing::set_button(1, Button::A, false);
    next_frame();
    EXPECT_TRUE(input::controller::button_is_pressed(1, Button::Y));
    EXPECT_FALSE(input::controller::button_is_down(1, Button::A));
    next_frame();
    EXPECT_FALSE(input::controller::button_is_down(1, Button::Y));

    // Port 7 and button 16 are out of range and read as not down rather than failing.
    EXPECT_FALSE(input::controller::button_is_down(7, Button::A)) << "no such port";
    EXPECT_FALSE(input::controller::button_is_down(1, 16)) << "no such button";
}

TEST_F(Controllers, AnUnpluggedPortReadsReleasedAndIgnoresInput)
{
    plug({0});
    input::testing::set_button(0, Button::B, true);
    input::testing::set_left_trigger(0, 0.9f);
    input::testing::set_right_stick(0, {1.0f, 0.0f});
    next_frame();
    ASSERT_TRUE(input::controller::button_is_down(0, Button::B));

    // Disconnecting clears the port's state, so held buttons read released and triggers read zero.
    input::testing::disconnect(0);
    next_frame();
    EXPECT_FALSE(input::controller::button_is_down(0, Button::B));
    EXPECT_EQ(input::controller::left_trigger(0), 0.0f);

    // Input sent to an unplugged port is dropped, and reconnecting starts from a released state.
    input::testing::set_button(0, Button::X, true);
    input::testing::connect(0);
    next_frame();
    EXPECT_FALSE(input::controller::button_is_down(0, Button::X)) << "sent while unplugged";
    EXPECT_FALSE(input::controller::button_is_down(0, Button::B)) << "comes back released";
    EXPECT_EQ(input::controller::right_joystick(0, 0.0f), glm::vec2(0.0f));
}

TEST_F(Controllers, TriggersAndSticksByIndexAndHandle)
{
    plug({2});
    Controller pad = input::controller::try_allocate(Slot(2));
    input::testing::set_left_trigger(2, 0.25f);
    // A trigger value above 1 is limited to 1 when read.
    input::testing::set_right_trigger(2, 1.5f);
    next_frame();
    EXPECT_FLOAT_EQ(pad.left_trigger(), 0.25f);
    EXPECT_FLOAT_EQ(input::controller::right_trigger(2), 1.0f) << "pulls are limited to 1";
    EXPECT_FLOAT_EQ(pad.right_trigger(), 1.0f);
    EXPECT_EQ(input::controller::left_trigger(0), 0.0f);
}

TEST_F(Controllers, TheDeadZoneSilencesSmallTiltsAndRescalesTheRest)
{
    plug({0});
    struct Case {
        glm::vec2 tilt;
        float dead_zone;
        float length; // expected length of the reading
    };
    // The expected length is the tilt's length capped at 1, with the dead zone removed and the
    // rest rescaled: (length − zone) / (1 − zone). For 0.61 with zone 0.22 this is 0.39 / 0.78 =
    // 0.5, and for 0.2239 it is 0.0039 / 0.78 = 0.005. The corner's length of about 1.41 is capped
    // to 1 first, giving 1. A zone of 1 swallows every tilt.
    const Case cases[] = {
        {{0.0f, 0.2f}, 0.22f, 0.0f},                 // inside the dead zone
        {{0.0f, 0.22f}, 0.22f, 0.0f},                // on its edge
        {{0.0f, 1.0f}, 0.22f, 1.0f},                 // full tilt
        {{0.0f, 0.61f}, 0.22f, 0.5f},                // halfway between edge and full tilt
        {{0.0f, 0.2239f}, 0.22f, 0.005f},            // just beyond: a very short reading
        {{0.6f, 0.8f}, 0.0f, 1.0f},                  // no dead zone
        {{1.0f, 1.0f}, 0.22f, 1.0f},                 // a corner is limited to full tilt
        {{0.0f, 1.0f}, 1.0f, 0.0f},                  // a dead zone of everything
    };
    for (const Case& c : cases) {
        input::testing::set_left_stick(0, c.tilt);
        next_frame();
        const glm::vec2 reading = input::controller::left_joystick(0, c.dead_zone);
        EXPECT_NEAR(glm::length(reading), c.length, 1e-3f) << c.tilt.x << ", " << c.tilt.y;
        if (c.length > 0.0f) {
            // A non-zero reading keeps the direction of the tilt.
            EXPECT_NEAR(glm::dot(glm::normalize(reading), glm::normalize(c.tilt)), 1.0f, 1e-5f);
        }
    }
}

// Records the events that reach an object's handler through the dispatcher.
struct Listener {
    // Event descriptions in the order they arrived.
    std::vector<std::string> seen;

    void on_connection(const input::controller::Connection& e) { seen.push_back("connect " + slot(e)); }
    void on_disconnection(const input::controller::Disconnection& e) { seen.push_back("disconnect " + slot(e)); }
    void on_focus_lost(const window::LoseKeyboardFocus&) { seen.push_back("focus lost"); }
    void on_focus_gained(const window::GainKeyboardFocus&) { seen.push_back("focus gained"); }

    // Connection and Disconnection both give their slot through WithSlot, so one helper serves
    // both.
    static std::string slot(const input::controller::WithSlot& e) { return std::to_string(e.slot().index()); }
};

TEST_F(Controllers, ConnectionAndFocusEventsAreDispatchedOnceWithTheirSlot)
{
    Listener listener;
    event::EventHandler handler;
    // Registering the member handlers with this EventHandler lets the dispatched input events
    // reach the listener.
    handler.register_handler(&Listener::on_connection, &listener);
    handler.register_handler(&Listener::on_disconnection, &listener);
    handler.register_handler(&Listener::on_focus_lost, &listener);
    handler.register_handler(&Listener::on_focus_gained, &listener);

    input::testing::connect(2);
    input::testing::connect(2); // already plugged in: no second event
    input::testing::connect(0);
    next_frame();
    input::testing::disconnect(2);
    input::testing::disconnect(1); // never plugged in
    input::testing::lose_focus();
    // A second focus loss without a gain in between gives no second event.
    input::testing::lose_focus();
    next_frame();
    EXPECT_FALSE(window::has_keyboard_focus());
    input::testing::gain_focus();
    next_frame();

    // Only changes of state produce events, so the repeated connect, the never-plugged port and
    // the repeated focus loss are absent.
    const std::vector<std::string> expected{"connect 2", "connect 0", "disconnect 2", "focus lost", "focus gained"};
    EXPECT_EQ(listener.seen, expected);
    EXPECT_TRUE(window::has_keyboard_focus());
}

TEST_F(Controllers, AClaimSurvivesItsControllerBeingUnplugged)
{
    plug({0});
    Controller pad = input::controller::find_unused();
    input::testing::disconnect(0);
    next_frame();
    // Unplugging keeps the claim; only is_connected reports the loss.
    EXPECT_TRUE(pad);
    EXPECT_EQ(pad.slot(), Slot(0));
    EXPECT_FALSE(input::controller::is_connected(Slot(0)));

    input::testing::connect(0);
    input::testing::set_button(0, Button::A, true);
    next_frame();
    EXPECT_TRUE(pad.is_pressed(Button::A)) << "the same player plays on";
}

TEST(ButtonNames, SixteenNamesInMaskOrder)
{
    // The names are indexed by button value, so values 12 and 15 are A and Y.
    const char* const* names = Button::get_names();
    EXPECT_STREQ(names[Button::DPadLeft], "DPadLeft");
    EXPECT_STREQ(names[Button::Start], "Start");
    EXPECT_STREQ(names[12], "A");
    EXPECT_STREQ(names[15], "Y");
}

} // namespace
