#pragma once

#include <corvane/export.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace application {

// The engine's own settings (the game keeps none). Read from "engine.json" in the data
// folder, then overridden by the environment: MARROWICK_DATA, MARROWICK_LEVEL,
// MARROWICK_INPUT, MARROWICK_FRAMES, MARROWICK_SEED, MARROWICK_LOG.
struct CORVANE_API Config {
    std::filesystem::path data_folder = "data";
    std::string first_level;            // level key; empty: the one engine.json names
    std::filesystem::path input_script; // empty: no scripted input
    std::uint64_t frame_limit = 0;      // 0: run until the game quits
    std::uint32_t seed = 5489;          // the Mersenne twister's default seed
    float dt = 1.0f / 60.0f;
    std::string loading_level;          // level shown by loading-screen loads
    bool log = false;                   // print the demo's commentary on standard output
};

// Reads the settings for a data folder as described above; throws std::runtime_error naming
// the file and key on malformed content.
CORVANE_API Config load_config(const std::filesystem::path& data_folder);
CORVANE_API Config& config();

} // namespace application
