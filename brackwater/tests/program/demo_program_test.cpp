// Runs the built program itself on the bundled demo, as scripts/play does, and reads what it
// prints: the same input must give the same game, line for line, at every optimisation level.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

const std::filesystem::path DATA = MARROWICK_DATA_DIR;

struct ProgramRun {
    int status = -1; // as waitpid gives it
    std::vector<std::string> lines; // standard output
};

std::vector<std::string> read_lines(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Runs the program with these engine variables and none of the caller's (the sanitizers' options
// and the rest of the environment are passed on).
ProgramRun run_program(const std::vector<std::string>& variables)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (std::string_view(*entry).rfind("MARROWICK_", 0) != 0)
            environment.emplace_back(*entry);
    environment.insert(environment.end(), variables.begin(), variables.end());
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path output = std::filesystem::path(::testing::TempDir()) /
                                         ("brackwater_" + std::string(test.name()) + "_" +
                                          std::to_string(getpid()) + ".out");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string program = BRACKWATER_PROGRAM;
    char* argv[] = {program.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));

    ProgramRun run;
    while (waitpid(child, &run.status, 0) < 0)
        if (errno != EINTR)
            throw std::runtime_error(std::string("waiting for the program: ") + std::strerror(errno));
    run.lines = read_lines(output);
    std::filesystem::remove(output);
    return run;
}

bool ended_well(int status)
{
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(DemoProgram, PrintsTheExpectedLogLineByLine)
{
    const ProgramRun run = run_program({"MARROWICK_DATA=" + DATA.string(),
                                 "MARROWICK_INPUT=" + (DATA / "demo.input").string(), "MARROWICK_LOG=1"});
    EXPECT_TRUE(ended_well(run.status)) << "status " << run.status;

    const std::vector<std::string> expected = read_lines(DATA / "demo.log");
    ASSERT_FALSE(expected.empty());
    const char* const HINT = "(after a change that alters the demo, rewrite data/demo.log with scripts/demo-log)";
    for (std::size_t i = 0; i < std::min(run.lines.size(), expected.size()); ++i)
        if (run.lines[i] != expected[i]) {
            ADD_FAILURE() << "line " << i + 1 << " differs " << HINT << "\n  expected: " << expected[i]
                          << "\n  printed:  " << run.lines[i];
            return;
        }
    EXPECT_EQ(run.lines.size(), expected.size()) << "lines printed " << HINT;
}

TEST(DemoProgram, PrintsNothingUnlessAsked)
{
    // The intro, the first level of the demo, writes its first line at once when asked.
    for (const char* asked : {"", "MARROWICK_LOG=0"}) {
        SCOPED_TRACE(asked);
        std::vector<std::string> variables = {"MARROWICK_DATA=" + DATA.string(),
                                              "MARROWICK_INPUT=" + (DATA / "demo.input").string(),
                                              "MARROWICK_FRAMES=60"};
        if (*asked)
            variables.emplace_back(asked);
        const ProgramRun run = run_program(variables);
        EXPECT_TRUE(ended_well(run.status)) << "status " << run.status;
        EXPECT_EQ(run.lines, std::vector<std::string>{});
    }
    const ProgramRun asked = run_program({"MARROWICK_DATA=" + DATA.string(), "MARROWICK_FRAMES=60", "MARROWICK_LOG=1"});
    ASSERT_EQ(asked.lines.size(), 1u);
    EXPECT_NE(asked.lines[0].find("level loaded: Intro"), std::string::npos);
}

} // namespace
