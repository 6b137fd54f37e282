/*
 * Checks how PlayerInput turns keyboard keys, controller buttons, triggers and the stick into a
 * per-frame direction and flags, and which controller port each player takes when a level starts.
 * Tests press or set inputs through the testing helpers, advance frames, and then read the
 * player's PlayerInput. The allocation tests fill team_player_counts and team_controller_slots
 * before load, because the players read them as they start. Ports are connected and a frame is run
 * before load, so the players see the connections when they allocate.
 */
#include "player_scene.h"

#include "player/team_selection.h"

#include <corvane/input/controller.h>
#include <corvane/input/testing.h>
#include <corvane/space/space.h>

#include <glm/geometric.hpp>

#include <initializer_list>
#include <string>
#include <vector>

namespace test {
namespace {

using input::controller::Slot;

// Builds trace text from the key codes, each followed by a space, so a failing case names the keys
// it held.
std::string describe(std::initializer_list<Key> keys)
{
    std::string text;
    for (const Key key : keys)
        text += std::to_string(key.code) + " ";
    return text;
}

class PlayerInputTest : public PlayerScene {
protected:
    // Holds the keys for one frame, then lets them go (another frame).
    const PlayerInput& hold_keys_for_a_frame(std::initializer_list<Key> keys)
    {
        for (const Key key : keys)
            input::testing::press_key(key);
        run_frame();
        snapshot = *player("Player1").input;
        for (const Key key : keys)
            input::testing::release_key(key);
        run_frame();
        return snapshot;
    }

    PlayerInput snapshot;
};

TEST_F(PlayerInputTest, HeldKeysGiveTheDirectionAndTheFirstKeyOfEachAxisWins)
{
    load("one_player.json");
    // About 0.7071, each component of a unit diagonal such as W with D.
    const float d = 1.0f / std::sqrt(2.0f);
    struct Case {
        std::initializer_list<Key> keys;
        glm::vec2 direction;
    };
    const Case cases[] = {
        {{Key::W}, {0, 1}},
        {{Key::UP}, {0, 1}},
        {{Key::S}, {0, -1}},
        {{Key::DOWN}, {0, -1}},
        {{Key::D}, {1, 0}},
        {{Key::RIGHT}, {1, 0}},
        {{Key::A}, {-1, 0}},
        {{Key::LEFT}, {-1, 0}},
        // Priorities: W, then Up, then S, then Down; D, then Right, then A, then Left.
        {{Key::W, Key::S}, {0, 1}},
        {{Key::S, Key::UP}, {0, 1}},
        {{Key::DOWN, Key::UP}, {0, 1}},
        {{Key::A, Key::D}, {1, 0}},
        {{Key::LEFT, Key::RIGHT}, {1, 0}},
        {{Key::A, Key::LEFT}, {-1, 0}},
        // Diagonals are unit length.
        {{Key::W, Key::D}, {d, d}},
        {{Key::S, Key::LEFT}, {-d, -d}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.keys));
        const PlayerInput& read = hold_keys_for_a_frame(c.keys);
        EXPECT_NEAR(read.direction.x, c.direction.x, 1e-6f);
        EXPECT_NEAR(read.direction.y, c.direction.y, 1e-6f);
        EXPECT_TRUE(read.moving);
        EXPECT_FALSE(read.stopped);
    }
    // An empty list runs two frames with nothing held.
    const PlayerInput& none = hold_keys_for_a_frame({});
    EXPECT_EQ(none.direction, glm::vec2(0.0f));
    EXPECT_FALSE(none.moving);
}

TEST_F(PlayerInputTest, ButtonKeysCountTheFramePressedAndRunCountsWhileHeld)
{
    load("one_player.json");
    struct Case {
        Key key;
        // A pointer to the bool member of PlayerInput that this key should set, so one loop can
        // check every button.
        bool PlayerInput::*flag;
        bool while_held; // still set on the second frame the key is down
    };
    const Case cases[] = {
        {Key::SPACE, &PlayerInput::action, false},
        {Key::RETURN, &PlayerInput::attack, false},
        {Key::Q, &PlayerInput::extra_1, false},
        {Key::E, &PlayerInput::extra_2, false},
        {Key::G, &PlayerInput::run, true},
    };
    const PlayerInput& read = *player("Player1").input;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.code);
        input::testing::press_key(c.key);
        run_frame();
        // Set on the frame the key goes down.
        EXPECT_TRUE(read.*c.flag);
        run_frame();
        // Only run stays set on the second held frame; the others last one frame.
        EXPECT_EQ(read.*c.flag, c.while_held);
        input::testing::release_key(c.key);
        run_frame();
        // After the release frame every flag is clear, so the next case starts from nothing.
        EXPECT_FALSE(read.*c.flag);
    }
}

TEST_F(PlayerInputTest, StoppedStaysUntilTheFirstFrameWithADirection)
{
    load("one_player.json");
    PlayerInput& read = *player("Player1").input;
    // Set by hand: frames without a direction leave it set, and the first frame that has a
    // direction clears it.
    read.stopped = true;
    run_frames(3);
    EXPECT_TRUE(read.stopped);
    input::testing::press_key(Key::A);
    run_frame();
    EXPECT_FALSE(read.stopped);
}

class ControllerInputTest : public PlayerInputTest {
protected:
    void SetUp() override
    {
        PlayerInputTest::SetUp();
        // Port 0 is connected, and a frame runs, before the level loads, so Player1 takes it
        // instead of the keyboard.
        input::testing::connect(0);
        run_frame(); // the port is plugged in before the level starts
        load("one_player.json");
        read = player("Player1").input;
        ASSERT_TRUE(read->controller);
        // Every test of this fixture relies on Player1 holding port 0.
        ASSERT_EQ(read->controller.slot(), Slot(0));
    }

    PlayerInput* read = nullptr;
};

TEST_F(ControllerInputTest, ButtonsSetTheirFlagsForTheFramePressed)
{
    struct Case {
        Button button;
        bool PlayerInput::*flag;
    };
    const Case cases[] = {
        {Button::A, &PlayerInput::action},           // 12
        {Button::X, &PlayerInput::attack},           // 14
        {Button::LeftShoulder, &PlayerInput::extra_1},  // 8
        {Button::RightShoulder, &PlayerInput::extra_2}, // 9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button.value);
        input::testing::set_button(0, c.button, true);
        run_frame();
        // A button sets its flag only on the first frame it is down.
        EXPECT_TRUE(read->*c.flag);
        run_frame();
        EXPECT_FALSE(read->*c.flag);
        // Releases the button and runs a frame, so the next case starts from an unpressed
        // controller.
        input::testing::set_button(0, c.button, false);
        run_frame();
    }
    // The keyboard is not read while a controller is held.
    input::testing::press_key(Key::SPACE);
    run_frame();
    EXPECT_FALSE(read->action);
}

TEST_F(ControllerInputTest, TriggersCountOnlyPastTheThreshold)
{
    struct Case {
        float pull;
        bool held;
    };
    // The threshold lies between 0.8, which does not count, and 0.81, which does.
    const Case cases[] = {{0.0f, false}, {0.5f, false}, {0.8f, false}, {0.81f, true}, {1.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pull);
        input::testing::set_left_trigger(0, c.pull);
        input::testing::set_right_trigger(0, c.pull);
        run_frame();
        // Both triggers are set to the same pull, so one case checks attack and run together.
        EXPECT_EQ(read->attack, c.held) << "the left trigger attacks";
        EXPECT_EQ(read->run, c.held) << "the right trigger runs";
        run_frame();
        // Unlike the buttons, a trigger held past the threshold keeps attack set on the following
        // frame.
        EXPECT_EQ(read->attack, c.held) << "a held trigger attacks every frame";
    }
}

TEST_F(ControllerInputTest, TheStickChoosesTheDirectionOnlyAndMovesPastOneHundredth)
{
    // The engine reads (0, 0) inside the dead zone of 0.22 and rescales the tilt beyond it, so
    // these tilts come out at 0, 0.005, 0.02 and 1 long.
    const glm::vec2 way = glm::normalize(glm::vec2(0.6f, -0.8f));
    struct Case {
        float tilt;
        bool direction_given;
        bool moving;
    };
    const Case cases[] = {
        {0.21f, false, false},
        {0.22f + 0.78f * 0.005f, true, false},
        {0.22f + 0.78f * 0.02f, true, true},
        {1.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tilt);
        input::testing::set_left_stick(0, way * c.tilt);
        run_frame();
        // The reported direction is the stick's way even for a tilt too small to count as moving.
        EXPECT_EQ(read->moving, c.moving);
        if (c.direction_given) {
            EXPECT_NEAR(read->direction.x, way.x, 1e-5f);
            EXPECT_NEAR(read->direction.y, way.y, 1e-5f);
        } else {
            // Inside the dead zone both the direction and the moving flag are zero.
            EXPECT_EQ(read->direction, glm::vec2(0.0f));
        }
    }
}

// Controller allocation: which port each player of a level takes.
class ControllerAllocationTest : public PlayerScene {
protected:
    // Connects the ports and then runs a frame, so the engine sees them before a level is loaded.
    void plug(std::initializer_list<unsigned> ports)
    {
        for (const unsigned port : ports)
            input::testing::connect(port);
        run_frame();
    }
    // The port of the player, or -1 for the keyboard.
    int port_of(const char* name) const
    {
        const auto& controller = player(name).input->controller;
        // A player with no controller reports -1.
        return controller ? static_cast<int>(controller.slot().index()) : -1;
    }
};

TEST_F(ControllerAllocationTest, WithoutTeamSelectionPlayersTakeFreePortsInStartOrder)
{
    plug({1, 2});
    load("arena.json"); // starts Player2, Player3, then Player1
    EXPECT_EQ(port_of("Player2"), 1);
    EXPECT_EQ(port_of("Player3"), 2);
    // With only two ports plugged, the third player to start falls back to the keyboard.
    EXPECT_EQ(port_of("Player1"), -1);
}

TEST_F(ControllerAllocationTest, PlayersTakeTheSlotsTheirTeamJoinedWith)
{
    plug({0, 1, 2, 3});
    // Two red players (team 0) and one blue player (team 1).
    team_player_counts = {2, 1};
    team_controller_slots[0] = {Slot(3), Slot(2)}; // red
    // The default Slot() is never read, because blue's count is 1.
    team_controller_slots[1] = {Slot(1), Slot()};  // blue
    load("arena.json");
    EXPECT_EQ(port_of("Player2"), 1); // blue
    EXPECT_EQ(port_of("Player3"), 3); // first red player, first red slot
    EXPECT_EQ(port_of("Player1"), 2); // second red player, next red slot
}

TEST_F(ControllerAllocationTest, ACountBeyondTheRowReadsTheRowOnly)
{
    plug({0, 2});
    // The row holds only two slots, so at most two red players take joined slots despite the count
    // of 7.
    team_player_counts = {7, 0};
    team_controller_slots[0] = {Slot(2), Slot(3)};
    load("arena.json");
    EXPECT_EQ(port_of("Player2"), 0); // blue joined nobody: the first free port
    EXPECT_EQ(port_of("Player3"), 2);
    EXPECT_EQ(port_of("Player1"), 3); // the joined slot is the player's, plugged in or not
}

TEST_F(ControllerAllocationTest, ATeamWithoutARowTakesAFreePort)
{
    plug({1});
    team_player_counts = {2, 2};
    team_controller_slots[0] = {Slot(3), Slot(3)};
    team_controller_slots[1] = {Slot(3), Slot(3)};
    load("one_player.json");
    PlayerInput& input = *player("Player1").input;
    // The controller is cleared and the team set to yellow, which has no row, before
    // allocate_controller runs again by hand.
    input.controller = nullptr;
    input.mTeam = Team::yellow;
    input.allocate_controller();
    // The fallback takes port 1, the only one connected, even though the other rows all name port
    // 3.
    EXPECT_EQ(port_of("Player1"), 1);
}

TEST_F(ControllerAllocationTest, LosingTheOwnPortShowsTheMessageUntilItComesBack)
{
    plug({0, 1});
    load("arena.json");
    const PlayerInput& blue = *player("Player2").input; // port 0
    const PlayerInput& keyboard = *player("Player1").input;
    ASSERT_FALSE(keyboard.controller);

    // Losing another player's port must not show this player's message.
    input::testing::disconnect(1); // Player3's port
    run_frame();
    EXPECT_FALSE(blue.disconnection_message);
    EXPECT_FALSE(keyboard.disconnection_message) << "a keyboard player owns no port";

    input::testing::disconnect(0);
    run_frame();
    ASSERT_TRUE(blue.disconnection_message);
    // The handle is kept so the test can check that reconnecting destroys the message object
    // itself, not just the player's reference to it.
    const core::ObjectPtr message = blue.disconnection_message;
    EXPECT_FALSE(keyboard.disconnection_message);

    input::testing::connect(0);
    run_frame();
    EXPECT_FALSE(blue.disconnection_message);
    EXPECT_FALSE(message) << "the message object is destroyed";
    // After the port comes back, the player still holds the same slot.
    EXPECT_EQ(blue.controller.slot(), Slot(0)) << "the player keeps its port through the loss";
}

} // namespace
} // namespace test
