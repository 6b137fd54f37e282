#pragma once

#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>
#include <corvane/space/game.h>
#include <corvane/space/space.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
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

// A game over the main data folder, plus the levels of the flow fixtures (known by their file
// names without ".json", such as "clock"). Each test starts with clean input, resources,
// random numbers and team-selection globals.
class FlowScene : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // Loads a level (a fixture's or the main data's) into the main space, initialised.
    void load(const std::string& level);
    void run_frame();
    void run_frames(std::uint64_t count);
    void run_seconds(float seconds);
    // Frames run until the condition holds; limit + 1 when it never did.
    template <class Condition>
    std::uint64_t frames_until(Condition condition, std::uint64_t limit = 2000)
    {
        for (std::uint64_t frame = 1; frame <= limit; ++frame) {
            run_frame();
            if (condition())
                return frame;
        }
        return limit + 1;
    }

    space::Space& main() const { return game->main_space(); }
    // The level key shown in the main space, or "" when none.
    std::string level_key() const;
    core::GameObject& object(std::string_view name) const;
    template <class T>
    T& component(std::string_view name) const
    {
        T* found = object(name).get<T>();
        if (!found)
            throw std::runtime_error(std::string(name) + " has no such component");
        return *found;
    }

    std::unique_ptr<space::Game> game;
    EventRecord events;

private:
    event::EventHandler listener;
};

// Seconds as whole frames at the fixed step.
std::uint64_t frames_of(float seconds);

} // namespace test
