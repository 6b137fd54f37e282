#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test {

struct ProgramRun {
    int status = -1;                // as waitpid gives it
    std::vector<std::string> lines; // standard output
    std::string errors;             // standard error
};

// Runs the built program with these engine variables and none of the caller's (the sanitizers'
// options and the rest of the environment are passed on).
ProgramRun run_program(const std::vector<std::string>& variables);

std::vector<std::string> read_lines(const std::filesystem::path& file);

// Exited with status 0.
bool ended_well(int status);

} // namespace test
