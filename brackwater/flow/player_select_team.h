#pragma once

#include "framework/registration.h"
#include "player/team.h"

#include <corvane/input/controller.h>
#include <corvane/input/slot.h>

// A player's icon on the team-selection screen. It stands on the red or the blue side, moves
// between them and joins or leaves the team of its side. An icon left without a free
// controller is driven by the keyboard.
class PlayerSelectTeam : public core::Component {
    RTTI_DECLARE_TYPE(PlayerSelectTeam)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr float STICK_DEAD_ZONE = 0.22f;
    static constexpr int MOVE_TO_RED_BUTTON = 2;
    static constexpr int MOVE_TO_BLUE_BUTTON = 3;
    static constexpr int JOIN_BUTTON = 12;
    static constexpr int LEAVE_BUTTON = 13;
    static constexpr unsigned MOVE_TO_RED_KEY = 37;  // Left
    static constexpr unsigned MOVE_TO_BLUE_KEY = 39; // Right
    static constexpr unsigned JOIN_KEY = 13;         // Enter

    void initialize() override;
    void update() override;

    // Joins the team of the side the icon stands on, unless that team is full.
    void join();
    void leave();

    input::controller::Controller controller; // empty: the keyboard
    float mJumpDistance = 0.0f;
    float saved_alpha = 1.0f; // the icon's own alpha at initialize
    Team mTeam = Team::red;
    bool joined = false;
};

// Takes the slot out of the team's joined slots, keeping the order of the others. False when
// the team has no such slot (or is not one of the two selectable teams).
bool remove_team_slot(input::controller::Slot slot, Team team);
