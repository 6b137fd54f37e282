#pragma once

#include "framework/registration.h"
#include "player/team.h"

#include <corvane/core/object_ptr.h>
#include <corvane/input/controller.h>
#include <corvane/input/controller_events.h>

#include <glm/vec2.hpp>

// Turns the player's controller, or the keyboard when it has none, into one snapshot per
// frame: a movement direction and the button flags. Everything that drives a player reads it.
class PlayerInput : public core::Component {
    RTTI_DECLARE_TYPE(PlayerInput)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // Past this pull a trigger counts as held (left: attack, right: run).
    static constexpr float TRIGGER_THRESHOLD = 0.8f;
    // The stick tilt the engine ignores before it reads a direction.
    static constexpr float STICK_DEAD_ZONE = 0.22f;
    // A stick shorter than this (after the dead zone) gives a direction but does not move.
    static constexpr float STICK_MOVING_LENGTH = 0.01f;
    // Directions at least this long are made unit length.
    static constexpr float NORMALIZE_LENGTH = 0.0001f;

    void initialize() override;
    void update() override;

    // Takes the controller the player joined its team with, else any free one, else none.
    void allocate_controller();
    void read_keyboard();
    void read_controller();
    void on_connection(const input::controller::Connection& event);
    void on_disconnection(const input::controller::Disconnection& event);

    glm::vec2 direction{0.0f}; // x right, y forward; unit length whenever it is not zero
    bool action = false;       // pressed this frame: pick up, throw, work, mini-game input
    bool attack = false;       // pressed this frame, or the left trigger held past the threshold
    bool extra_1 = false;
    bool extra_2 = false;
    bool run = false;     // held
    bool moving = false;  // the direction is not zero this frame
    bool stopped = false; // set by braking once the player stands; cleared by any direction
    Team mTeam = Team::red;
    input::controller::Controller controller; // empty: the keyboard
    core::ObjectPtr disconnection_message;    // shown while this player's controller is gone
};
