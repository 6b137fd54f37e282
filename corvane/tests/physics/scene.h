#pragma once

// A space with helpers to place boxes and bodies and run physics frames; shared by the
// physics and collision tests.

#include <corvane/collision/box_collider.h>
#include <corvane/collision/collision_event.h>
#include <corvane/collision/collision_table.h>
#include <corvane/collision/sphere_collider.h>
#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>
#include <corvane/physics/physics_world.h>
#include <corvane/physics/rigid_body.h>
#include <corvane/space/game.h>
#include <corvane/space/space.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace test {

inline constexpr float dt = 1.0f / 60.0f;

// Every collision event that reached the objects it listens to, as "receiver what other".
struct Journal {
    std::vector<std::string> lines;

    void listen(core::GameObject& object)
    {
        object.event_handler().register_handler(&Journal::on_started, this);
        object.event_handler().register_handler(&Journal::on_persisted, this);
        object.event_handler().register_handler(&Journal::on_ended, this);
    }
    // The lines since the last call.
    std::vector<std::string> take() { return std::exchange(lines, {}); }

    void on_started(const collision::CollisionStarted& e) { write(e, "started"); }
    void on_persisted(const collision::CollisionPersisted& e) { write(e, "persisted"); }
    void on_ended(const collision::CollisionEnded& e) { write(e, "ended"); }

    void write(const collision::CollisionEvent& e, const char* what)
    {
        lines.push_back(e.own_collider()->owner().name() + " " + what + " " + e.other_object()->name());
    }
};

class Scene : public ::testing::Test {
protected:
    void TearDown() override { collision::groups::reset(); }

    // An uninitialised object at this position and scale.
    core::GameObject& object(const std::string& name, const glm::vec3& position, const glm::vec3& scale = glm::vec3(1.0f))
    {
        core::GameObject& made = space.add_object(name);
        made.transform().position = position;
        made.transform().scale = scale;
        return made;
    }
    // An initialised object with a box collider the size of its scale.
    core::GameObject& box(const std::string& name, const glm::vec3& position, const glm::vec3& scale = glm::vec3(1.0f),
                          bool ghost = false)
    {
        core::GameObject& made = object(name, position, scale);
        made.add_uninitialized<collision::BoxCollider>()->set_ghost(ghost);
        made.initialize();
        return made;
    }
    // An initialised box that gravity pulls.
    core::GameObject& body(const std::string& name, const glm::vec3& position, const glm::vec3& scale = glm::vec3(1.0f))
    {
        core::GameObject& made = object(name, position, scale);
        made.add_uninitialized<collision::BoxCollider>();
        made.add_uninitialized<phy::RigidBody>();
        made.initialize();
        return made;
    }

    // The physics part of one frame, then the end-of-frame destruction.
    void frame()
    {
        space.physics().step(dt);
        space.physics().dispatch_collision_events();
        space.flush_destroyed();
    }

    space::Game game;
    space::Space& space = game.create_space("Scene");
};

inline phy::RigidBody& body_of(core::GameObject& object)
{
    return *object.get<phy::RigidBody>();
}

inline collision::Collider& collider_of(core::GameObject& object)
{
    return *object.get_derived_from<collision::Collider>();
}

} // namespace test
