/*
 * Tests the engine's startup settings, its run loop and its message box. Every config and run test
 * goes through EnvironmentTest, which clears the MARROWICK_ variables before the test and puts the
 * outside values back after, so each test sees only what it sets. Config tests call load_config on
 * fixture folders and compare either the resulting fields or the start of the thrown message. Run
 * tests call initialize, then run with a callback, then shutdown, in that order. They check the
 * callback count, the current game, and the calls the Recorder component logged through
 * test::calls.
 */
#include "../support/named_pipe.h"
#include "../support/recorder.h"

#include <corvane/application/application.h>
#include <corvane/application/time.h>
#include <corvane/debug/message_box.h>
#include <corvane/resource/manager.h>
#include <corvane/space/game.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

namespace {

using test::calls;

// Adjacent string literals join at compile time, so CORVANE_TEST_FIXTURES has to expand to a
// string literal.
const std::filesystem::path FIXTURES = CORVANE_TEST_FIXTURES "/application";
// Every variable the tests touch must be listed here. One that is set but not listed would not be
// saved or cleared, and would carry over into later tests.
const char* const VARIABLES[] = {"MARROWICK_DATA", "MARROWICK_LEVEL", "MARROWICK_INPUT", "MARROWICK_FRAMES",
                                 "MARROWICK_SEED", "MARROWICK_LOG"};

// Ends the game from its first update.
class Quitter : public core::Component {
public:
    RTTI_DECLARE_TYPE(Quitter)
    void update() override { game().quit(); }
};
RTTI_DEFINE_TYPE(Quitter, core::Component);

// Each test starts without the engine's variables and gets the outside ones back after.
class EnvironmentTest : public ::testing::Test {
protected:
    // Saves a variable only when it is set outside, then unsets it either way. Clearing the
    // recorded calls lets each test compare the whole log from its first entry.
    void SetUp() override
    {
        for (const char* name : VARIABLES) {
            if (const char* value = std::getenv(name))
                mSaved[name] = value;
            unsetenv(name);
        }
        calls().clear();
    }
    // Unsets everything first, so a variable a test set that was absent outside does not survive,
    // and only then restores the saved ones. The global config and Time::dt are reset because the
    // run tests change both, for example through initialize setting dt to 0.02.
    void TearDown() override
    {
        for (const char* name : VARIABLES)
            unsetenv(name);
        for (const auto& [name, value] : mSaved)
            setenv(name.c_str(), value.c_str(), 1);
        application::config() = {};
        Time::dt = 1.0f / 60.0f;
    }

private:
    // Holds only the variables that had a value outside; a name missing here stays unset after the
    // test.
    std::map<std::string, std::string> mSaved;
};

using ConfigTest = EnvironmentTest;
using RunTest = EnvironmentTest;

TEST_F(ConfigTest, EngineFileThenEnvironment)
{
    // With nothing to read, the defaults show: no first level, seed 5489, dt 1/60.
    const application::Config defaults = application::load_config(FIXTURES / "levels");
    EXPECT_EQ(defaults.first_level, "");
    EXPECT_EQ(defaults.seed, 5489u);
    EXPECT_FLOAT_EQ(defaults.dt, 1.0f / 60.0f);

    // The fixture folder's own engine.json supplies these values. frame_limit 0 and an empty input
    // script are what the test expects when the file names neither.
    const application::Config file = application::load_config(FIXTURES);
    EXPECT_EQ(file.data_folder, FIXTURES);
    EXPECT_EQ(file.first_level, "Intro");
    EXPECT_EQ(file.loading_level, "Loading");
    EXPECT_FLOAT_EQ(file.dt, 0.02f);
    EXPECT_EQ(file.seed, 42u);
    EXPECT_EQ(file.frame_limit, 0u);
    EXPECT_TRUE(file.input_script.empty());
    EXPECT_FALSE(file.log) << "the game prints nothing unless asked";

    // The folder passed below is ignored once MARROWICK_DATA is set, so dt 0.02 still comes from
    // the fixture's engine.json. The other variables each replace the matching setting.
    setenv("MARROWICK_DATA", FIXTURES.c_str(), 1);
    setenv("MARROWICK_LEVEL", "Quitting", 1);
    setenv("MARROWICK_INPUT", "demo.txt", 1);
    setenv("MARROWICK_FRAMES", "120", 1);
    setenv("MARROWICK_SEED", "7", 1);
    setenv("MARROWICK_LOG", "1", 1);
    const application::Config overridden = application::load_config("/nowhere");
    EXPECT_EQ(overridden.data_folder, FIXTURES) << "the data folder comes from the environment, with its engine.json";
    EXPECT_FLOAT_EQ(overridden.dt, 0.02f);
    EXPECT_EQ(overridden.first_level, "Quitting");
    EXPECT_EQ(overridden.input_script, "demo.txt");
    EXPECT_EQ(overridden.frame_limit, 120u);
    EXPECT_EQ(overridden.seed, 7u);
    EXPECT_TRUE(overridden.log);
    // "0" is the other accepted value besides "1", and it turns the log back off.
    setenv("MARROWICK_LOG", "0", 1);
    EXPECT_FALSE(application::load_config("/nowhere").log);
}

// Each case either points load_config at a broken folder or sets one variable over the valid
// fixture folder. Only the start of each message is compared, since some go on, such as the
// parser's own text after "malformed JSON: ".
TEST_F(ConfigTest, BadSettingsNameTheFileOrVariable)
{
    struct Case {
        const char* folder;
        const char* variable;
        const char* value;
        const char* message; // the start of the message
    };
    const Case cases[] = {
        {"bad/dt", nullptr, nullptr, R"(engine.json: "dt" must be a number of seconds from 0.001 to 0.1)"},
        {"bad/dt_huge", nullptr, nullptr, R"(engine.json: "dt" must be a number of seconds from 0.001 to 0.1, got 1e+300)"},
        {"bad/dt_tiny", nullptr, nullptr, R"(engine.json: "dt" must be a number of seconds from 0.001 to 0.1, got 1e-50)"},
        // Printed in full: six digits would say 0.1, within the range.
        {"bad/dt_barely", nullptr, nullptr,
         R"(engine.json: "dt" must be a number of seconds from 0.001 to 0.1, got 0.1000001)"},
        {"bad/unknown", nullptr, nullptr, R"(engine.json: unknown key "first_levle")"},
        {"bad/seed", nullptr, nullptr, R"(engine.json: "seed" is not a whole number)"},
        {"bad/malformed", nullptr, nullptr, "bad/malformed/engine.json: malformed JSON: "},
        {"", "MARROWICK_FRAMES", "ten", R"(MARROWICK_FRAMES: expected a whole number up to 18446744073709551615, got "ten")"},
        {"", "MARROWICK_FRAMES", "-1", "MARROWICK_FRAMES: expected a whole number"},
        {"", "MARROWICK_SEED", "4294967296", "MARROWICK_SEED: expected a whole number up to 4294967295"},
        {"", "MARROWICK_LOG", "yes", R"(MARROWICK_LOG: expected 1 (print the log) or 0 (keep quiet), got "yes")"},
        {"", "MARROWICK_LOG", "2", R"(MARROWICK_LOG: expected 1 (print the log) or 0 (keep quiet), got "2")"},
        {"", "MARROWICK_SEED", "\x1b[2J", R"(MARROWICK_SEED: expected a whole number up to 4294967295, got "\u001b[2J")"},
    };
    // Cleared at the end, so later tests start without this manifest.
    resource::manager::load_manifest(FIXTURES); // messages name files from this data folder
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The variable lives only for its own case and is unset after the try, so cases never
        // combine.
        if (c.variable)
            setenv(c.variable, c.value, 1);
        try {
            application::load_config(FIXTURES / c.folder);
            ADD_FAILURE() << "expected an error";
        } catch (const std::runtime_error& error) {
            // rfind(prefix, 0) can only match at position 0, so it returns 0 exactly when the
            // message starts with the prefix.
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
        }
        if (c.variable)
            unsetenv(c.variable);
    }
    resource::manager::clear();
}

// A named pipe sits where engine.json should be. load_config must refuse it by its file type
// without opening it, because opening a FIFO for reading blocks until a writer appears, and the
// test would hang. The folder name carries the process id so runs side by side do not share it.
TEST_F(ConfigTest, ANamedPipeInThePlaceOfTheEngineFileIsRefusedUnread)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                         ("corvane_engine_pipe_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        // The pipe's scope ends before remove_all deletes the folder.
        const test::NamedPipe pipe(folder / "engine.json");
        try {
            application::load_config(folder);
            ADD_FAILURE() << "engine.json was read";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(),
                      (folder / "engine.json").string() + ": cannot be read: it is a named pipe, not a file");
        }
    }
    std::filesystem::remove_all(folder);
}

TEST_F(RunTest, RunsTheFirstLevelForTheFrameLimit)
{
    // Three frames, so the Recorder in the first level, Logo, logs one initialize, three updates
    // and one shutdown.
    setenv("MARROWICK_DATA", FIXTURES.c_str(), 1);
    setenv("MARROWICK_FRAMES", "3", 1);
    // initialize already reads the settings: dt is 0.02 from engine.json before run starts.
    application::system::initialize(nullptr, nullptr);
    EXPECT_FLOAT_EQ(Time::dt, 0.02f);
    int callbacks = 0;
    space::Game* running = nullptr;
    // run calls this once per frame. The current game is captured inside the callback, because
    // once run returns there is none.
    application::run([&] {
        ++callbacks;
        running = space::Game::current();
    });
    application::system::shutdown();
    EXPECT_EQ(callbacks, 3);
    EXPECT_NE(running, nullptr);
    EXPECT_EQ(space::Game::current(), nullptr);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Logo.Recorder:initialize", "Logo.Recorder:update",
                                                  "Logo.Recorder:update", "Logo.Recorder:update",
                                                  "Logo.Recorder:shutdown"}));
    // After shutdown no level keys remain, so resources from one run cannot leak into the next.
    EXPECT_TRUE(resource::manager::keys(space::Level::TYPE).empty()) << "shutdown drops the resources";
}

TEST_F(RunTest, AQuittingGameEndsTheRunAndAnUnknownFirstOrLoadingLevelIsAnError)
{
    setenv("MARROWICK_DATA", FIXTURES.c_str(), 1);
    setenv("MARROWICK_LEVEL", "Quitting", 1);
    // The Quitting level stops the run after its first frame, so the callback runs once.
    application::system::initialize(nullptr, nullptr);
    int callbacks = 0;
    application::run([&] { ++callbacks; });
    EXPECT_EQ(callbacks, 1);

    struct Case {
        const char* first_level;
        const char* loading_level;
        const char* message;
    };
    const Case cases[] = {
        {"Nowhere", "Loading", R"(first level "Nowhere" is not a level of the manifest)"},
        // Not used before the first level change, where it would only be skipped.
        {"Quitting", "Nowhere", R"(engine.json: "loading_level" "Nowhere" is not a level of the manifest)"},
    };
    for (const Case& c : cases) {
        // config() returns the live settings that run reads, so writing to them here changes the
        // next run. TearDown resets them.
        application::config().first_level = c.first_level;
        application::config().loading_level = c.loading_level;
        try {
            // No callback is needed, since run is expected to throw before any frame.
            application::run({});
            ADD_FAILURE() << "expected an error: " << c.message;
        } catch (const std::runtime_error& error) {
            // The loading level is checked too, even though the first level is valid and would
            // start.
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    application::system::shutdown();
}

TEST_F(RunTest, WithoutAFirstLevelTheMessageSaysWhatIsMissing)
{
    struct Case {
        const char* folder;
        std::string message;
    };
    // The two messages differ by whether the data folder has an engine.json at all, or has one
    // without a "first_level".
    const Case cases[] = {
        {"without_engine", "no first level to start the game with: the data folder \"" +
                               (FIXTURES / "without_engine").string() +
                               "\" has no engine.json to name one, and MARROWICK_LEVEL is not set"},
        {"without_first_level",
         R"(engine.json: no "first_level" to start the game with, and MARROWICK_LEVEL is not set)"},
    };
    for (const Case& c : cases) {
        // The data folder is read at initialize, so each case needs its own initialize and
        // shutdown around run.
        setenv("MARROWICK_DATA", (FIXTURES / c.folder).c_str(), 1);
        application::system::initialize(nullptr, nullptr);
        try {
            application::run({});
            ADD_FAILURE() << "expected an error for " << c.folder;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), c.message);
        }
        application::system::shutdown();
    }
}

TEST_F(RunTest, AQuitAtTheScriptsStartEndsTheRunBeforeTheFirstLevel)
{
    setenv("MARROWICK_DATA", FIXTURES.c_str(), 1);
    // The input script quits at its start, so run ends before the first level is made. The result
    // is zero callbacks and no Recorder calls at all.
    setenv("MARROWICK_INPUT", (FIXTURES / "quit_at_start.input").c_str(), 1);
    setenv("MARROWICK_FRAMES", "100", 1); // a bound for the test only: without it the intro runs for ever
    application::system::initialize(nullptr, nullptr);
    int callbacks = 0;
    application::run([&] { ++callbacks; });
    application::system::shutdown();
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(calls(), std::vector<std::string>{}) << "the first level is never made";
}

TEST(MessageBoxTest, GoesToTheSinkOrToStandardError)
{
    std::vector<std::string> shown;
    // The sink receives the title, the text and the style unchanged, and message_box returns 0
    // while a sink is set.
    debug::set_message_box_sink([&](const std::string& title, const std::string& text, unsigned style) {
        shown.push_back(title + "|" + text + "|" + std::to_string(style));
    });
    EXPECT_EQ(debug::message_box("Resource not found", "File was not found.", 64), 0);
    EXPECT_EQ(debug::message_box(std::string("std::exception caught!"), std::string("Message: \"x\""), 16), 0);
    // A null title or text reaches the sink as an empty string.
    EXPECT_EQ(debug::message_box(nullptr, nullptr, 16), 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"Resource not found|File was not found.|64",
                                                "std::exception caught!|Message: \"x\"|16", "||16"}));

    // An empty sink falls back to standard error as "title: text" with a newline; the style is not
    // printed.
    debug::set_message_box_sink({});
    testing::internal::CaptureStderr();
    debug::message_box("title", "text", 16);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "title: text\n");
}

} // namespace
