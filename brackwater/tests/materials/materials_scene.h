#pragma once

#include "tests/support/scene.h"

#include "materials/building_material.h"
#include "materials/material_type.h"

#include <corvane/event/event_handler.h>

#include <glm/vec3.hpp>

#include <cstddef>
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

// The shared scene over the materials fixtures. Every test also starts from the same random
// seed, and message boxes are kept for the test instead of printed.
class MaterialsScene : public Scene {
protected:
    MaterialsScene() : Scene("materials") {}

    void prepare_globals() override;
    // Spawns a material of a type lying still at a position, last held by `holder` (may be empty).
    core::ObjectPtr spawn_material(MaterialType type, const glm::vec3& position, core::ObjectPtr holder = nullptr);
};

} // namespace test
