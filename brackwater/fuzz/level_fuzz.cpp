// Arbitrary level and archetype files, loaded the way the game loads them: a level and two
// archetypes (the input's parts, split at lines of "%%") join a copy of the game's data, the
// level is loaded and initialised in a space, and each archetype is spawned. Bad data must end
// in an error, never a crash or undefined behaviour.
#include "flow/demo_log.h"

#include <corvane/core/archetype.h>
#include <corvane/debug/message_box.h>
#include <corvane/resource/json_file.h>
#include <corvane/resource/manager.h>
#include <corvane/space/game.h>
#include <corvane/space/level.h>

#include <json/writer.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char* const LEVEL_KEY = "FuzzLevel";
const char* const ARCHETYPE_KEYS[] = {"FuzzA", "FuzzB"};

std::filesystem::path& folder()
{
    static std::filesystem::path path;
    return path;
}

// The game's data, copied once, with the three fuzzed files added to its manifest.
void make_data_folder()
{
    folder() = std::filesystem::temp_directory_path() / ("marrowick_level_fuzz_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder());
    std::filesystem::copy(MARROWICK_DATA_DIR, folder(), std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(folder() / "fuzz");
    Json::Value manifest = resource::read_json_file(folder() / "manifest.json");
    manifest["levels"][LEVEL_KEY] = "fuzz/level.json";
    for (const char* key : ARCHETYPE_KEYS)
        manifest["archetypes"][key] = std::string("fuzz/") + key + ".json";
    std::ofstream(folder() / "manifest.json") << manifest;
    resource::manager::load_manifest(folder());
}

// Puts a fuzzed file in place and makes its resource unread again.
template <class T>
void replace(const std::string& key, std::string_view text)
{
    const std::filesystem::path file = std::filesystem::path("fuzz") / (key == LEVEL_KEY ? "level.json" : key + ".json");
    std::ofstream(folder() / file, std::ios::binary | std::ios::trunc) << text;
    auto& list = resource::manager::detail::impl::instance.resources[&T::TYPE];
    if (const auto it = resource::manager::detail::find(list, key); it != list.end())
        list.erase(it);
    resource::manager::add(T::TYPE, std::make_unique<T>(key, file));
}

std::vector<std::string_view> split(std::string_view input)
{
    std::vector<std::string_view> parts;
    for (std::size_t at; parts.size() < 2 && (at = input.find("\n%%\n")) != std::string_view::npos;) {
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + 4);
    }
    parts.push_back(input);
    parts.resize(3, "{}");
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    debug::set_message_box_sink([](const std::string&, const std::string&, unsigned) {});
    DemoLog::set_sink([](const std::string&) {});
    make_data_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string_view> parts = split(std::string_view(reinterpret_cast<const char*>(data), size));
    replace<space::Level>(LEVEL_KEY, parts[0]);
    replace<core::Archetype>(ARCHETYPE_KEYS[0], parts[1]);
    replace<core::Archetype>(ARCHETYPE_KEYS[1], parts[2]);

    space::Game game;
    space::Space& space = game.main_space();
    try {
        auto* level = static_cast<space::Level*>(resource::manager::detail::lookup(space::Level::TYPE, LEVEL_KEY));
        space.load_level_uninitialized(resource::Interface<space::Level>(level));
        space.initialize(game);
    } catch (const std::exception&) {
    }
    for (const char* key : ARCHETYPE_KEYS) {
        try {
            auto* archetype =
                static_cast<core::Archetype*>(resource::manager::detail::lookup(core::Archetype::TYPE, key));
            space.add_object_from_archetype(resource::Interface<core::Archetype>(archetype));
        } catch (const std::exception&) {
        }
    }
    return 0;
}
