/*
 * Sets up engine-wide state from the configuration, then runs one game: run checks the first and
 * loading levels, makes a Game, loads and initialises the first level in the main space, and steps
 * frames until a quit or the frame limit. system::initialize must come first, since run reads
 * config() and looks levels up in the manifest it loads; shutdown clears audio, input and
 * resources afterwards.
 */
#include <corvane/application/application.h>

#include <corvane/application/time.h>
#include <corvane/audio/system.h>
#include <corvane/input/frame.h>
#include <corvane/input/script.h>
#include <corvane/random/random.h>
#include <corvane/resource/json_file.h>
#include <corvane/resource/manager.h>
#include <corvane/space/game.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace application {

namespace system {

void initialize(void* /*instance*/, void* /*icon*/)
{
    // Loaded first because every following line reads the data folder, seed, step or input script
    // from it.
    config() = load_config(CORVANE_DEFAULT_DATA_DIR);
    resource::manager::load_manifest(config().data_folder);
    random::seed(config().seed);
    Time::dt = config().dt;
    Time::total = 0.0;
    input::detail::reset();
    if (!config().input_script.empty())
        input::script::load(config().input_script);
}

void shutdown()
{
    audio::detail::clear();
    input::detail::reset();
    resource::manager::clear();
}

} // namespace system

void run(const std::function<void()>& callback)
{
    const std::string& key = config().first_level;
    // With no key, the message depends on whether engine.json exists at all.
    if (key.empty()) {
        std::error_code ignored;
        if (!std::filesystem::exists(config().data_folder / "engine.json", ignored))
            throw std::runtime_error("no first level to start the game with: the data folder " +
                                     resource::quoted_text(config().data_folder.string()) +
                                     " has no engine.json to name one, and MARROWICK_LEVEL is not set");
        throw std::runtime_error("engine.json: no \"first_level\" to start the game with, and MARROWICK_LEVEL is not set");
    }
    space::Level* level = nullptr;
    try {
        // A missing level file surfaces here as a filesystem_error and is rethrown naming the
        // level key; a null result means the key is not a level of the manifest.
        level = static_cast<space::Level*>(resource::manager::detail::lookup(space::Level::TYPE, key));
    } catch (const std::filesystem::filesystem_error& error) {
        throw std::runtime_error("first level " + resource::quoted_text(key) + ": file " +
                                 resource::display_name(error.path1()) + " not found");
    }
    if (!level)
        throw std::runtime_error("first level " + resource::quoted_text(key) + " is not a level of the manifest");
    // Checked now, as the first level is: at the first level change it would only be skipped.
    const std::string& loading = config().loading_level;
    const std::vector<std::string> levels = resource::manager::keys(space::Level::TYPE);
    // binary_search relies on keys listing the level names in sorted order.
    if (!loading.empty() && !std::binary_search(levels.begin(), levels.end(), loading))
        throw std::runtime_error("engine.json: \"loading_level\" " + resource::quoted_text(loading) +
                                 " is not a level of the manifest");

    space::Game game;
    // A script that quits at its start ends the run before the first level is made.
    if (game.quit_requested())
        return;
    // The objects are built first and only then initialised together.
    game.main_space().load_level_uninitialized(resource::Interface<space::Level>(level));
    game.main_space().initialize(game);
    const std::uint64_t limit = config().frame_limit;
    // A limit of 0 runs until a quit; otherwise the loop stops once frame() reaches the limit,
    // calling the callback after each frame.
    while (!game.quit_requested() && (limit == 0 || game.frame() < limit)) {
        game.run_frame();
        if (callback)
            callback();
    }
}

} // namespace application
