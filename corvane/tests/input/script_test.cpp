/*
 * Tests the input script module. parse turns a text stream of frame-stamped commands into Command
 * records that carry their source line. load reads a file, applies its start commands at once, and
 * plays the others at the start of their frame. Parse errors are thrown as runtime_error naming
 * the source and line, with any script text shown quoted, escaped and cut. A failed load leaves
 * the running script in place, clear stops it, and quit ends the running game or the next one
 * created. The last test checks reading and writing Key as a JSON integer.
 */
#include <corvane/input/controller.h>
#include <corvane/input/frame.h>
#include <corvane/input/keyboard.h>
#include <corvane/input/script.h>
#include <corvane/space/game.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace input::script {
// Readable failures: the kind by number, then the fields that matter.
void PrintTo(const Command& c, std::ostream* out)
{
    *out << (c.at_start ? std::string("start") : std::to_string(c.frame)) << " kind " << static_cast<int>(c.kind)
         << " key " << c.key.code << " slot " << c.slot << " button " << c.button.value << " side "
         << static_cast<int>(c.side) << " value " << c.value << " stick " << c.stick.x << "," << c.stick.y
         << " line " << c.line;
}
} // namespace input::script

namespace {

using input::script::Command;
using Kind = Command::Kind;
using Side = Command::Side;

// Parses a string as if it came from a file named demo.input, the name the error messages quote.
std::vector<Command> parse(const std::string& text)
{
    std::istringstream in(text);
    return input::script::parse(in, "demo.input");
}

// The single command of a one-line script (its line number is 1).
Command parse_one(const std::string& line)
{
    const std::vector<Command> commands = parse(line);
    // Any other count means the case itself is wrong; throwing makes the test fail and shows the
    // line.
    if (commands.size() != 1)
        throw std::logic_error("expected one command from: " + line);
    return commands.front();
}

TEST(InputScriptParse, EachCommandAndItsArguments)
{
    struct Case {
        const char* line;
        Command expected;
    };
    // Keys are accepted as decimal, hex, names in any letter case, aliases such as Enter,
    // virtual-key names such as PRIOR, letters and digit names such as D5. Buttons are accepted by
    // name or by index. Fields a case leaves out keep their default values, and the comparison
    // checks those too.
    const Case cases[] = {
        {"0 key_down 32", {.frame = 0, .kind = Kind::key_down, .key = 32, .line = 1}},
        {"7 key_up 0x1B", {.frame = 7, .kind = Kind::key_up, .key = Key::ESCAPE, .line = 1}},
        {"12 key_tap space", {.frame = 12, .kind = Kind::key_tap, .key = Key::SPACE, .line = 1}},
        {"3 key_down Enter", {.frame = 3, .kind = Kind::key_down, .key = Key::RETURN, .line = 1}},
        {"3 key_down PRIOR", {.frame = 3, .kind = Kind::key_down, .key = 33, .line = 1}},
        {"3 key_down w", {.frame = 3, .kind = Kind::key_down, .key = 87, .line = 1}},
        {"3 key_down D5", {.frame = 3, .kind = Kind::key_down, .key = 0x35, .line = 1}},
        {"start connect 3", {.at_start = true, .kind = Kind::connect, .slot = 3, .line = 1}},
        {"9 disconnect 0", {.frame = 9, .kind = Kind::disconnect, .slot = 0, .line = 1}},
        {"1 button_down 1 a", {.frame = 1, .kind = Kind::button_down, .slot = 1, .button = Button::A, .line = 1}},
        {"1 button_up 1 13", {.frame = 1, .kind = Kind::button_up, .slot = 1, .button = Button::B, .line = 1}},
        {"1 button_tap 2 DPadLeft", {.frame = 1, .kind = Kind::button_tap, .slot = 2, .button = 2, .line = 1}},
        {"4 trigger 0 right 0.85",
         {.frame = 4, .kind = Kind::trigger, .slot = 0, .side = Side::right, .value = 0.85f, .line = 1}},
        {"4 stick 3 left -1 0.5",
         {.frame = 4, .kind = Kind::stick, .slot = 3, .side = Side::left, .stick = {-1.0f, 0.5f}, .line = 1}},
        {"100 focus_lost", {.frame = 100, .kind = Kind::focus_lost, .line = 1}},
        {"101 focus_gained", {.frame = 101, .kind = Kind::focus_gained, .line = 1}},
        {"  200\tquit   # done", {.frame = 200, .kind = Kind::quit, .line = 1}},
        // Too close to 0 for a float: taken as 0.
        {"5 stick 0 left 1e-50 -0.00000000000000000000000000000000000000000000000001",
         {.frame = 5, .kind = Kind::stick, .slot = 0, .side = Side::left, .stick = {0.0f, 0.0f}, .line = 1}},
        {"5 trigger 1 left 1e-99999999999999999999",
         {.frame = 5, .kind = Kind::trigger, .slot = 1, .side = Side::left, .value = 0.0f, .line = 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_one(c.line), c.expected) << c.line;
}

TEST(InputScriptParse, CommentsAndBlankLinesAreSkippedAndLinesCounted)
{
    const std::vector<Command> commands = parse("# a demo\n\n   \n5 quit\n  # more\n6 key_tap 65 # A\n");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].line, 4u);
    EXPECT_EQ(commands[1].line, 6u);
    EXPECT_EQ(commands[1].key, Key(Key::A));
}

TEST(InputScriptParse, MalformedLinesNameTheSourceLineAndProblem)
{
    struct Case {
        std::string script;
        std::string message;
    };
    // Input is shown quoted, escaped and cut, so that nothing a script holds reaches the terminal
    // raw or floods it.
    const std::string word(1'000'000, 'w');
    // The expected form: the first 200 bytes in quotes, then the full length in bytes.
    const std::string shown = "\"" + word.substr(0, 200) + "\"... (1000000 bytes)";
    const Case cases[] = {
        {"jump 1", "demo.input:1: expected a frame number or \"start\", got \"jump\""},
        {"-1 quit", "demo.input:1: expected a frame number or \"start\", got \"-1\""},
        {"\n\n12", "demo.input:3: a command is missing after the frame"},
        {"1 jump", "demo.input:1: unknown command \"jump\""},
        {"1 key_down", "demo.input:1: key_down takes 1 argument, got 0"},
        {"1 quit now", "demo.input:1: quit takes 0 arguments, got 1"},
        {"1 key_down 256", "demo.input:1: key code \"256\" is out of range 1 to 255"},
        {"1 key_down 0", "demo.input:1: key code \"0\" is out of range 1 to 255"},
        {"1 key_down SPACEBAR", "demo.input:1: unknown key \"SPACEBAR\""},
        {"1 connect 4", "demo.input:1: controller slot \"4\" is not 0 to 3"},
        {"1 button_down 0 16", "demo.input:1: button \"16\" is out of range 0 to 15"},
        {"1 button_down 0 Z", "demo.input:1: unknown button \"Z\""},
        {"1 trigger 0 middle 1", "demo.input:1: expected left or right, got \"middle\""},
        {"1 trigger 0 left 1.5", "demo.input:1: trigger value \"1.5\" is out of range 0 to 1"},
        {"1 trigger 0 left lots", "demo.input:1: trigger value \"lots\" is not a number"},
        {"1 stick 0 left 0 -2", "demo.input:1: stick y \"-2\" is out of range -1 to 1"},
        {"1 stick 0 left nan 0", "demo.input:1: stick x \"nan\" is not a number"},
        {"1 stick 0 left 0 1e40", "demo.input:1: stick y \"1e40\" is out of range -1 to 1"},
        {"1 stick 0 left 0 -10000000000000000000000000000000000000000.0e-1",
         "demo.input:1: stick y \"-10000000000000000000000000000000000000000.0e-1\" is out of range -1 to 1"},
        {"1 trigger 0 left 0.001e99999999999999999999",
         "demo.input:1: trigger value \"0.001e99999999999999999999\" is out of range 0 to 1"},
        {"1 key_down \x1b[2J\x7f", "demo.input:1: unknown key \"\\u001b[2J\\u007f\""},
        {"\x1b]0;title\x07 quit", "demo.input:1: expected a frame number or \"start\", got \"\\u001b]0;title\\u0007\""},
        {"1 " + word, "demo.input:1: unknown command " + shown},
        {word + " quit", "demo.input:1: expected a frame number or \"start\", got " + shown},
        {"1 key_down " + word, "demo.input:1: unknown key " + shown},
        {"1 connect " + word, "demo.input:1: controller slot " + shown + " is not 0 to 3"},
        {"1 button_down 0 " + word, "demo.input:1: unknown button " + shown},
        {"1 trigger 0 " + word + " 1", "demo.input:1: expected left or right, got " + shown},
        {"1 stick 0 left " + word + " 0", "demo.input:1: stick x " + shown + " is not a number"},
        {"1 key_down " + std::string(1'000'000, '0') + "300",
         "demo.input:1: key code \"" + std::string(200, '0') + "\"... (1000003 bytes) is out of range 1 to 255"},
    };
    for (const Case& c : cases) {
        try {
            // Every case must throw; a script that parses counts as a failure.
            parse(c.script);
            ADD_FAILURE() << "no error for: " << c.script.substr(0, 80);
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

class InputScript : public ::testing::Test {
protected:
    void SetUp() override { input::detail::reset(); }
    void TearDown() override
    {
        input::detail::reset();
        std::filesystem::remove(mPath);
    }

    // Overwrites the one temporary file. The stream closes at the end of the statement, before the
    // path is handed to load.
    const std::filesystem::path& write(const std::string& text)
    {
        std::ofstream(mPath) << text;
        return mPath;
    }

    // The process id in the name keeps test processes running at the same time from sharing the
    // file.
    std::filesystem::path mPath = std::filesystem::temp_directory_path() /
                                  ("corvane_input_script_" + std::to_string(::getpid()) + ".input");
};

TEST_F(InputScript, CommandsApplyAtTheStartOfTheirFrameInFileOrder)
{
    // Out of frame order on purpose: the file need not be sorted.
    input::script::load(write("2 key_up A\n"
                              "1 key_down A\n"
                              "1 key_tap SPACE\n"
                              "start connect 1\n"
                              "start button_down 1 X\n"));
    EXPECT_TRUE(input::controller::is_connected(input::controller::Slot(1))) << "start commands apply at load";
    EXPECT_TRUE(input::controller::button_is_down(1, Button::X));

    // Frame 0 has no commands. X was set down before it, so X is down but gives no press edge.
    input::detail::begin_frame(0);
    EXPECT_FALSE(input::is_down(Key::A));
    EXPECT_FALSE(input::controller::button_is_pressed(1, Button::X)) << "held from before the first frame";

    // Both frame-1 commands apply, in file order.
    input::detail::begin_frame(1);
    EXPECT_TRUE(input::is_pressed(Key::A));
    EXPECT_TRUE(input::is_pressed(Key::SPACE));

    // key_up A at frame 2 releases A, and the tap from frame 1 ends.
    input::detail::begin_frame(2);
    EXPECT_FALSE(input::is_down(Key::A));
    EXPECT_FALSE(input::is_down(Key::SPACE)) << "a tap lasts one frame";
}

TEST_F(InputScript, ALateFrameCatchesUpOnEverythingBeforeIt)
{
    input::script::load(write("3 key_down W\n5 key_down S\n"));
    // Jumping straight to frame 10 applies every command up to it, those of frames 3 and 5
    // included.
    input::detail::begin_frame(10);
    EXPECT_TRUE(input::is_down(Key::W));
    EXPECT_TRUE(input::is_down(Key::S));
}

TEST_F(InputScript, ClearStopsTheScript)
{
    input::script::load(write("1 key_down W\n"));
    input::script::clear();
    input::detail::begin_frame(1);
    EXPECT_FALSE(input::is_down(Key::W));
}

TEST_F(InputScript, AFailedLoadNamesTheFileAndKeepsTheRunningScript)
{
    input::script::load(write("1 key_down W\n"));
    try {
        input::script::load(write("1 key_down E\n2 key_down\n"));
        ADD_FAILURE() << "a malformed script loaded";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), mPath.string() + ":2: key_down takes 1 argument, got 0");
    }
    // Files that are no script say why, and a folder is no empty script.
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::pair<std::string, std::string> unreadable[] = {
        {mPath.string() + ".missing",
         mPath.string() + ".missing: cannot open the input script: No such file or directory"},
        {folder.string(), folder.string() + ": cannot open the input script: it is a folder, not a file"},
    };
    for (const auto& [path, message] : unreadable) {
        try {
            input::script::load(path);
            ADD_FAILURE() << "loaded " << path;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }

    // The first script still runs: W is down and the E from the failed load is absent.
    input::detail::begin_frame(1);
    EXPECT_TRUE(input::is_down(Key::W));
    EXPECT_FALSE(input::is_down(Key::E));
}

TEST_F(InputScript, QuitEndsTheRunningGameAtItsFrame)
{
    space::Game game;
    // The quit at frame 1 asks the game that exists at that point to end.
    input::script::load(write("1 quit\n"));
    input::detail::begin_frame(0);
    EXPECT_FALSE(game.quit_requested());
    input::detail::begin_frame(1);
    EXPECT_TRUE(game.quit_requested());
}

TEST_F(InputScript, AQuitAtTheStartWaitsForTheGameAndEndsItAtOnce)
{
    // A start quit has no game to end yet. It waits and ends the next game created, and only that
    // one.
    input::script::load(write("start quit\n"));
    {
        space::Game game;
        EXPECT_TRUE(game.quit_requested());
    }
    space::Game next;
    EXPECT_FALSE(next.quit_requested()) << "one quit ends one game";
}

TEST(KeyData, AVirtualKeyCodeAsAJsonInteger)
{
    using Traits = property::PropertyTraits<Key>;
    Key key = Key::ESCAPE;
    Traits::from_json(Json::Value(), key);
    EXPECT_EQ(key, Key(27)) << "null leaves the key alone";
    Traits::from_json(Json::Value(80), key);
    EXPECT_EQ(key, Key(Key::P));
    Json::Value written;
    // Keys are written as their numeric code.
    Traits::to_json(written, key);
    EXPECT_EQ(written, 80);

    // Codes above 255, negative numbers and strings are refused with Json::LogicError, and the key
    // keeps its value of 80.
    for (const Json::Value& bad : {Json::Value(256), Json::Value(-1), Json::Value("P")})
        EXPECT_THROW(Traits::from_json(bad, key), Json::LogicError) << bad.toStyledString();
    EXPECT_EQ(key, Key(80));
}

} // namespace
