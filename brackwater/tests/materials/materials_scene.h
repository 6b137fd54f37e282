#pragma once

#include "materials/building_material.h"
#include "materials/material_type.h"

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

namespace test {

// Counts the raises of one event type and keeps copies of them.
template <class E>
class EventLog {
public:
    EventLog() { mHandler.register_handler(&EventLog::on_event, this); }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    std::size_t count() const { return events.size(); }
    std::vector<E> events;

private:
    void on_event(const E& event) { events.push_back(event); }
    event::EventHandler mHandler;
};

// A game over the main data folder, with a level built from a JSON file of the materials
// fixtures. Every test starts from the same random seed, clean input and clean sounds, and
// message boxes are kept for the test instead of printed.
class MaterialsScene : public ::testing::Test {
protected:
    static constexpr float DT = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    space::Space& space() const { return game->main_space(); }
    // Builds the fixture's objects into the main space and initialises them.
    void load(std::string_view fixture);
    // Builds one more object from a JSON object text and initialises it.
    core::GameObject& add_object(const std::string& json_text);
    // Spawns an archetype of the data folder at a position.
    core::ObjectPtr spawn(std::string_view archetype, const glm::vec3& position);
    // Spawns a material of a type lying still at a position, last held by `holder` (may be empty).
    core::ObjectPtr spawn_material(MaterialType type, const glm::vec3& position, core::ObjectPtr holder = nullptr);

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

    core::GameObject& object(std::string_view name) const;
    template <class T>
    T& component(std::string_view name) const
    {
        T* found = object(name).get<T>();
        if (!found)
            throw std::runtime_error("\"" + std::string(name) + "\" has no " + T::TYPE.name());
        return *found;
    }

    std::unique_ptr<space::Game> game;
    std::vector<std::string> message_boxes; // "title: text"
};

} // namespace test
