#pragma once

#include "player_parts.h"

#include <corvane/core/game_object.h>
#include <corvane/space/game.h>
#include <corvane/space/space.h>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace test {

// A game over the main data folder, with levels built from the JSON files of one fixture
// folder. Every test starts with clean input, sounds, resources and team-selection globals.
class Scene : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 60.0f;

    // The folder below the test fixtures that load() reads, such as "player".
    explicit Scene(std::string_view fixture_folder) : mFixtureFolder(fixture_folder) {}

    void SetUp() override;
    void TearDown() override;
    // Sets the globals a family of tests needs, after the common clean-up, before the game exists.
    virtual void prepare_globals() {}
    // Keeps message boxes in message_boxes instead of printing them.
    void capture_message_boxes();

    space::Space& space() const { return game->main_space(); }
    // Builds the fixture's objects into the main space and initialises them.
    void load(std::string_view fixture);
    // Builds one more object from a JSON object text and initialises it.
    core::GameObject& add_object(const std::string& json_text);
    // Spawns an archetype of the data folder at a position; throws when there is none.
    core::ObjectPtr spawn(std::string_view archetype, const glm::vec3& position);

    void run_frame() { game->run_frame(); }
    void run_frames(std::uint64_t count);
    // Runs frames until the condition holds; the number of frames run, or limit + 1 when it
    // never did.
    template <class Condition>
    std::uint64_t frames_until(Condition condition, std::uint64_t limit = 1000)
    {
        for (std::uint64_t frame = 1; frame <= limit; ++frame) {
            run_frame();
            if (condition())
                return frame;
        }
        return limit + 1;
    }

    // The object of the main space with the name; throws when there is none.
    virtual core::GameObject& object(std::string_view name) const;
    template <class T>
    T& component(std::string_view name) const
    {
        T* found = object(name).get<T>();
        if (!found)
            throw std::runtime_error(std::string("\"").append(name).append("\" has no ").append(T::TYPE.name()));
        return *found;
    }
    PlayerParts player(std::string_view name) const { return player_parts(object(name)); }

    std::unique_ptr<space::Game> game;
    std::vector<std::string> message_boxes; // "title: text"

private:
    std::string mFixtureFolder;
};

} // namespace test
