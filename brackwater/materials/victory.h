#pragma once

#include "player/team.h"

#include <corvane/event/event.h>

// The round is won: raised to every subscriber by a building that reaches its last level and
// by the round timer when time runs out.
struct Victory : event::Event {
    Victory() = default;
    explicit Victory(Team team_) : team(team_) {}

    Team team = Team::red; // red, blue, or draw
};
