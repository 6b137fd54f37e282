// Arbitrary level and archetype files, loaded the way the game loads them, then played: a level
// and two archetypes (the input's parts, split at lines of "%%") join the game's data, the level
// is loaded and initialised in a space, each archetype is spawned, and the game runs a second of
// frames, so that what the data set up also moves, collides and acts. Bad data must end in an
// error, never a crash or undefined behaviour.
//
// The three files live in memory: an input writes nothing to the disk, and nothing stays behind.
#include "flow/demo_log.h"
#include "player/missing_object_report.h"
#include "player/team_selection.h"

#include <corvane/application/time.h>
#include <corvane/audio/system.h>
#include <corvane/core/archetype.h>
#include <corvane/debug/message_box.h>
#include <corvane/input/frame.h>
#include <corvane/random/random.h>
#include <corvane/resource/manager.h>
#include <corvane/space/game.h>
#include <corvane/space/level.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Enough for timers, falls and collisions to come round, few enough to keep inputs quick.
constexpr int FRAMES = 60;

// A fuzzed file: a file in memory, which the resource reads through its descriptor's path.
struct MemoryFile {
    const char* key;
    int descriptor = -1;

    std::string path() const { return "/proc/self/fd/" + std::to_string(descriptor); }
    void open()
    {
        descriptor = ::memfd_create(key, MFD_CLOEXEC);
        if (descriptor < 0) {
            std::perror("memfd_create");
            std::exit(1);
        }
    }
    void write(std::string_view text) const
    {
        if (::ftruncate(descriptor, 0) != 0 ||
            ::pwrite(descriptor, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
            std::perror("writing a file in memory");
            std::exit(1);
        }
    }
};

MemoryFile level_file{"FuzzLevel"};
MemoryFile archetype_files[] = {{"FuzzA"}, {"FuzzB"}};

// Puts a fuzzed text in place and makes its resource unread again.
template <class T>
void replace(const MemoryFile& file, std::string_view text)
{
    file.write(text);
    auto& list = resource::manager::detail::impl::instance.resources[&T::TYPE];
    if (const auto it = resource::manager::detail::find(list, file.key); it != list.end())
        list.erase(it);
    resource::manager::add(T::TYPE, std::make_unique<T>(file.key, file.path()));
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

// Every input starts from the same globals, so that a finding replays on its own.
void reset_globals()
{
    input::detail::reset();
    audio::detail::clear();
    forget_missing_object_reports();
    team_player_counts = {};
    team_controller_slots = {};
    last_played_level = {};
    random::seed(5489);
    Time::dt = 1.0f / 60.0f;
    Time::total = 0.0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    debug::set_message_box_sink([](const std::string&, const std::string&, unsigned) {});
    DemoLog::set_sink([](const std::string&) {});
    resource::manager::load_manifest(MARROWICK_DATA_DIR);
    level_file.open();
    for (MemoryFile& file : archetype_files)
        file.open();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string_view> parts = split(std::string_view(reinterpret_cast<const char*>(data), size));
    replace<space::Level>(level_file, parts[0]);
    replace<core::Archetype>(archetype_files[0], parts[1]);
    replace<core::Archetype>(archetype_files[1], parts[2]);
    reset_globals();

    // Any error ends the input, as it would end the game.
    space::Game game;
    try {
        space::Space& space = game.main_space();
        auto* level = static_cast<space::Level*>(resource::manager::detail::lookup(space::Level::TYPE, level_file.key));
        space.load_level_uninitialized(resource::Interface<space::Level>(level));
        space.initialize(game);
        for (const MemoryFile& file : archetype_files) {
            auto* archetype =
                static_cast<core::Archetype*>(resource::manager::detail::lookup(core::Archetype::TYPE, file.key));
            space.add_object_from_archetype(resource::Interface<core::Archetype>(archetype));
        }
        for (int frame = 0; frame < FRAMES && !game.quit_requested(); ++frame)
            game.run_frame();
    } catch (const std::exception&) {
    }
    return 0;
}
