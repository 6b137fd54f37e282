#pragma once

#include "tests/support/scene.h"

#include <corvane/event/event_handler.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Victory;
namespace gameEvents {
struct RoundStartEvent;
}
namespace menus {
class ResumeClicked;
class LevelChangeClicked;
} // namespace menus

namespace test {

// What the flow raises, in the order it was raised.
struct EventRecord {
    std::vector<int> victories; // the team of each Victory
    int round_starts = 0;
    int resumes = 0;
    std::vector<std::string> level_changes; // the level key of each LevelChangeClicked

    void on_victory(const Victory& event);
    void on_round_start(const gameEvents::RoundStartEvent& event);
    void on_resume(const menus::ResumeClicked& event);
    void on_level_change(const menus::LevelChangeClicked& event);
};

// The shared scene, plus the levels of the flow fixtures (known by their file names without
// ".json", such as "clock"). Each test also starts with clean random numbers and clock.
class FlowScene : public Scene {
protected:
    FlowScene() : Scene("flow") {}

    void SetUp() override;
    void TearDown() override;
    void prepare_globals() override;

    // Loads a level (a fixture's or the main data's) into the main space, initialised.
    void load(const std::string& level);
    // Starts as the program does: the engine's settings of the main data folder, this input
    // script (a file of the data folder), then the first level.
    void start_like_the_program(const std::string& input_script);
    void run_seconds(float seconds);
    // Frames run until the condition holds; limit + 1 when it never did.
    template <class Condition>
    std::uint64_t frames_until(Condition condition, std::uint64_t limit = 2000)
    {
        return Scene::frames_until(condition, limit);
    }

    space::Space& main() const { return space(); }
    // The level key shown in the main space, or "" when none.
    std::string level_key() const;
    // The object with the name in any space.
    core::GameObject& object(std::string_view name) const override;

    EventRecord events;

private:
    event::EventHandler listener;
};

// Seconds as whole frames at the fixed step.
std::uint64_t frames_of(float seconds);

} // namespace test
