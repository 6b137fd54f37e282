// Runs the built program itself on the bundled demo, as scripts/play does, and reads what it
// prints: the same input must give the same game, line for line, at every optimisation level.
#include "program_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace test {
namespace {

const std::filesystem::path DATA = MARROWICK_DATA_DIR;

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
} // namespace test
