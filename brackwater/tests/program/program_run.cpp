/*
 * Runs the built program as a child process with the caller's environment, minus any MARROWICK_
 * variables, plus the variables given. Its standard output and error go to two files in the test's
 * temporary folder. After it ends, the output comes back split into lines, the errors as one text,
 * and both files are removed.
 */
#include "program_run.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

// The process environment that POSIX provides, ended by a null entry.
extern char** environ;

namespace test {

// Splits on newlines with getline, so a final newline adds no empty last line.
std::vector<std::string> read_lines(const std::filesystem::path& file)
{
    std::ifstream in(file);
    // A file that cannot be opened throws rather than giving no lines, so a missing file cannot
    // pass as empty.
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

ProgramRun run_program(const std::vector<std::string>& variables)
{
    std::vector<std::string> environment;
    // rfind at position 0 is a prefix test: every variable that begins with MARROWICK_ is dropped.
    for (char** entry = environ; *entry; ++entry)
        if (std::string_view(*entry).rfind("MARROWICK_", 0) != 0)
            environment.emplace_back(*entry);
    environment.insert(environment.end(), variables.begin(), variables.end());
    // envp points into the strings of environment, so environment must outlive the spawn and must
    // not grow meanwhile.
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    // Test name and process id keep the files apart, e.g.
    // brackwater_PrintsNothingUnlessAsked_4242.out.
    const std::filesystem::path stem = std::filesystem::path(::testing::TempDir()) /
                                       ("brackwater_" + std::string(test.name()) + "_" + std::to_string(getpid()));
    const std::filesystem::path output = stem.string() + ".out";
    const std::filesystem::path errors = stem.string() + ".err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened in the child before the program starts, and truncated, so nothing from an earlier run
    // remains.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string program = BRACKWATER_PROGRAM;
    char* argv[] = {program.data(), nullptr};
    pid_t child = 0;
    // posix_spawn returns its error number instead of setting errno.
    const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));

    ProgramRun run;
    // A wait interrupted by a signal is retried; any other failure throws.
    while (waitpid(child, &run.status, 0) < 0)
        if (errno != EINTR)
            throw std::runtime_error(std::string("waiting for the program: ") + std::strerror(errno));
    run.lines = read_lines(output);
    std::stringstream text;
    text << std::ifstream(errors).rdbuf();
    run.errors = text.str();
    std::filesystem::remove(output);
    std::filesystem::remove(errors);
    return run;
}

bool ended_well(int status)
{
    // A run ended by a signal is never counted as ending well.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace test
