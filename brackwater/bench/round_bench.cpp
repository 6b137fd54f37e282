// A whole round of the busiest arenas, headless, with four players on the move: "Quarry" (the
// busiest without hazards), "Harbour" (pirate ship, squirrels, wind) and "Burrow" (mole,
// trebuchet, earthquakes). Frames per second, the speed against real time, heap allocations per
// frame once the round runs (and per frame in which nothing was spawned), and the peak memory
// of the process.
#include "allocation_counter.h"

#include "flow/demo_log.h"
#include "flow/gameloop.h"
#include "materials/victory.h"
#include "player/team_selection.h"

#include <corvane/application/time.h>
#include <corvane/audio/system.h>
#include <corvane/event/event_handler.h>
#include <corvane/input/frame.h>
#include <corvane/input/testing.h>
#include <corvane/interpolation/action_queue.h>
#include <corvane/random/random.h>
#include <corvane/resource/manager.h>
#include <corvane/space/game.h>
#include <corvane/space/space.h>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr float FRAME_SECONDS = 1.0f / 60.0f;
// Round-start and round-end frames are left out of the allocation count: they build and tear
// down the round's objects.
constexpr std::uint64_t SETTLING_FRAMES = 120;

struct RoundEnd {
    bool over = false;
    void on_victory(const Victory&) { over = true; }
};

// Each player circles on its stick, a quarter turn apart, and presses A now and then.
void steer(std::uint64_t frame)
{
    for (unsigned port = 0; port < 4; ++port) {
        const float angle = static_cast<float>(frame) * 0.01f + static_cast<float>(port) * 1.5707964f;
        input::testing::set_left_stick(port, {std::cos(angle), std::sin(angle)});
        if ((frame + port * 15) % 60 == 0)
            input::testing::tap_button(port, Button::A);
    }
}

double peak_memory_mib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Lines the demo log wrote.
std::uint64_t log_lines = 0;

// Equal before and after a frame that spawned nothing: no object came or went (new objects join
// at the end of the space's list, and removed ones leave it), no sound started, no action was
// queued and no log line written. Each of those makes a record of its own.
struct SpawnWatch {
    std::size_t count = 0;
    const core::GameObject* last = nullptr;
    std::uint64_t sounds = audio::detail::sounds_started();
    std::uint64_t actions = interpolation::detail::actions_added();
    std::uint64_t lines = log_lines;

    explicit SpawnWatch(const space::Space& space)
        : count(space.objects().size()), last(count ? space.objects().back().get() : nullptr)
    {
    }
    bool operator==(const SpawnWatch&) const = default;
};

void BM_BusiestArenaFullRound(benchmark::State& state, const char* level)
{
    DemoLog::set_sink([](const std::string&) { ++log_lines; });
    std::uint64_t total_frames = 0;
    double simulated_seconds = 0.0;
    double wall_seconds = 0.0;
    std::uint64_t steady_allocations = 0;
    std::uint64_t steady_frames = 0;
    std::uint64_t quiet_allocations = 0;
    std::uint64_t quiet_frames = 0;

    for (auto _ : state) {
        state.PauseTiming();
        input::detail::reset();
        audio::detail::clear();
        resource::manager::clear();
        resource::manager::load_manifest(MARROWICK_DATA_DIR);
        random::seed(5489);
        Time::dt = FRAME_SECONDS;
        Time::total = 0.0;
        for (unsigned port = 0; port < 4; ++port)
            input::testing::connect(port);
        team_player_counts = {2, 2};
        team_controller_slots = {{{input::controller::Slot(0), input::controller::Slot(1)},
                                  {input::controller::Slot(2), input::controller::Slot(3)}}};
        auto game = std::make_unique<space::Game>();
        game->run_frame(); // the controllers are plugged in before the level starts
        RoundEnd end;
        event::EventHandler listener;
        listener.register_handler(&RoundEnd::on_victory, &end);
        state.ResumeTiming();

        const auto started = std::chrono::steady_clock::now();
        space::Space& arena = game->main_space();
        arena.load_level_uninitialized(resource::manager::get<space::Level>(level));
        arena.initialize(*game);
        Gameloop* clock = arena.find_object("Timer")->get<Gameloop>();
        std::uint64_t frames = 0;
        std::uint64_t counted_frames = 0;
        while (!end.over && frames < 60u * 200u) {
            steer(frames);
            // Count once the round runs, until shortly before its end.
            const bool steady = clock->start && clock->elapsed * 60.0f > SETTLING_FRAMES &&
                                (clock->time_for_round - clock->elapsed) * 60.0f > SETTLING_FRAMES;
            const SpawnWatch before(arena);
            if (steady)
                allocation_counter::start();
            game->run_frame();
            if (steady) {
                allocation_counter::stop();
                steady_allocations += allocation_counter::count();
                ++counted_frames;
                if (SpawnWatch(arena) == before) {
                    quiet_allocations += allocation_counter::count();
                    ++quiet_frames;
                }
            }
            ++frames;
        }
        wall_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        total_frames += frames;
        steady_frames += counted_frames;
        simulated_seconds += static_cast<double>(frames) * FRAME_SECONDS;
        if (!end.over)
            state.SkipWithError("the round never ended");

        state.PauseTiming();
        listener.disconnect_all();
        game.reset();
        state.ResumeTiming();
    }

    state.counters["frames_per_round"] = static_cast<double>(total_frames) / static_cast<double>(state.iterations());
    state.counters["frames_per_second"] = static_cast<double>(total_frames) / wall_seconds;
    state.counters["times_real_time"] = simulated_seconds / wall_seconds;
    state.counters["allocations_per_steady_frame"] =
        steady_frames ? static_cast<double>(steady_allocations) / static_cast<double>(steady_frames) : 0.0;
    state.counters["allocations_per_quiet_frame"] =
        quiet_frames ? static_cast<double>(quiet_allocations) / static_cast<double>(quiet_frames) : 0.0;
    state.counters["peak_memory_MiB"] = peak_memory_mib();
    DemoLog::set_sink({});
}

BENCHMARK_CAPTURE(BM_BusiestArenaFullRound, Quarry, "Quarry")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_BusiestArenaFullRound, Harbour, "Harbour")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_BusiestArenaFullRound, Burrow, "Burrow")->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
