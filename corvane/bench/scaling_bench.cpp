// How the engine's frame scales with the number of objects: generated scenes of N objects on a
// ground (about half moving bodies, the rest static boxes and ghost sensors, some of them
// listening to collision events), spread at the same density whatever N, run for a fixed
// number of frames once the bodies have landed. Reports the time per frame and per object per frame.
#include <corvane/application/time.h>
#include <corvane/collision/box_collider.h>
#include <corvane/collision/collision_event.h>
#include <corvane/collision/sphere_collider.h>
#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>
#include <corvane/physics/rigid_body.h>
#include <corvane/space/game.h>
#include <corvane/space/space.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// Frames left out of the timing while the dropped bodies land, then frames timed.
constexpr int SETTLING_FRAMES = 10;
constexpr int FRAMES = 30;
// Square metres of ground per object, whatever the number of objects.
constexpr float AREA_PER_OBJECT = 4.0f;

// A small deterministic generator, so every run builds the same scene.
struct Lcg {
    std::uint64_t state;
    float next() // in [0, 1)
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>(state >> 40) / static_cast<float>(1ull << 24);
    }
    float between(float low, float high) { return low + (high - low) * next(); }
};

// Counts the collision events that reach its object, as game code listening to them would.
struct Listener {
    std::uint64_t events = 0;
    void on_started(const collision::CollisionStarted&) { ++events; }
    void on_persisted(const collision::CollisionPersisted&) { ++events; }
    void on_ended(const collision::CollisionEnded&) { ++events; }

    void listen(core::GameObject& object)
    {
        object.event_handler().register_handler(&Listener::on_started, this);
        object.event_handler().register_handler(&Listener::on_persisted, this);
        object.event_handler().register_handler(&Listener::on_ended, this);
    }
};

void build_scene(space::Space& space, Listener& listener, int count)
{
    const float side = std::sqrt(static_cast<float>(count) * AREA_PER_OBJECT);
    Lcg random{static_cast<std::uint64_t>(count)};

    core::GameObject& ground = space.add_object("Ground");
    ground.transform().position = {0.0f, -0.5f, 0.0f};
    ground.transform().scale = {side + 4.0f, 1.0f, side + 4.0f};
    ground.add_uninitialized<collision::BoxCollider>();
    ground.initialize();

    for (int i = 1; i < count; ++i) {
        const glm::vec3 spot{random.between(-side, side) * 0.5f, 0.0f, random.between(-side, side) * 0.5f};
        const float kind = random.next();
        core::GameObject& object = space.add_object("Object" + std::to_string(i));
        if (kind < 0.5f) {
            // A moving body, dropped from a little height and sliding off in some direction.
            object.transform().position = spot + glm::vec3(0.0f, random.between(0.5f, 2.0f), 0.0f);
            object.transform().scale = glm::vec3(random.between(0.4f, 1.0f));
            if (i % 5 == 0)
                object.add_uninitialized<collision::SphereCollider>();
            else
                object.add_uninitialized<collision::BoxCollider>();
            auto* body = object.add_uninitialized<phy::RigidBody>();
            body->set_velocity({random.between(-3.0f, 3.0f), 0.0f, random.between(-3.0f, 3.0f)});
            body->mFriction = 0.2f;
        } else if (kind < 0.8f) {
            // A static crate standing on the ground.
            const glm::vec3 size{random.between(0.5f, 2.0f), random.between(0.5f, 2.0f), random.between(0.5f, 2.0f)};
            object.transform().position = spot + glm::vec3(0.0f, size.y * 0.5f, 0.0f);
            object.transform().scale = size;
            object.add_uninitialized<collision::BoxCollider>();
        } else {
            // A ghost sensor that only reports what passes through it.
            object.transform().position = spot + glm::vec3(0.0f, 0.5f, 0.0f);
            object.transform().scale = glm::vec3(random.between(1.0f, 3.0f), 1.0f, random.between(1.0f, 3.0f));
            object.add_uninitialized<collision::BoxCollider>()->set_ghost(true);
        }
        if (i % 4 == 0)
            listener.listen(object);
        object.initialize();
    }
}

void BM_SceneFrames(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Time::dt = 1.0f / 60.0f;
    std::uint64_t frames = 0;
    std::uint64_t events = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<space::Game>();
        Listener listener;
        build_scene(game->main_space(), listener, count);
        for (int frame = 0; frame < SETTLING_FRAMES; ++frame)
            game->run_frame();
        listener.events = 0;
        state.ResumeTiming();

        for (int frame = 0; frame < FRAMES; ++frame)
            game->run_frame();

        state.PauseTiming();
        frames += FRAMES;
        events += listener.events;
        game.reset();
        state.ResumeTiming();
    }
    using benchmark::Counter;
    state.counters["time_per_frame"] = Counter(static_cast<double>(frames), Counter::kIsRate | Counter::kInvert);
    state.counters["time_per_object_frame"] =
        Counter(static_cast<double>(frames) * count, Counter::kIsRate | Counter::kInvert);
    state.counters["events_per_frame"] = static_cast<double>(events) / static_cast<double>(frames);
}

BENCHMARK(BM_SceneFrames)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
