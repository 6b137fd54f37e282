#pragma once

#include "player/team.h"

#include <corvane/input/slot.h>
#include <corvane/resource/resource.h>
#include <corvane/space/level.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// Only red and blue have rows in the team-selection globals, two players each.
inline constexpr std::size_t SELECTABLE_TEAMS = 2;
inline constexpr std::size_t PLAYERS_PER_TEAM = 2;

// Written by team selection while the players join; they survive level changes.
// Players that joined red (0) and blue (1), 0 to 2 each.
extern std::array<std::uint64_t, SELECTABLE_TEAMS> team_player_counts;
// Per team, the controller slots of its players in join order; the first count are meaningful.
extern std::array<std::array<input::controller::Slot, PLAYERS_PER_TEAM>, SELECTABLE_TEAMS> team_controller_slots;
// The level team selection started last; null until one was started.
extern resource::Interface<space::Level> last_played_level;

// The slots of the team's joined players, in join order. A team without a row gives none, and
// a count beyond the row's length reads the row only.
std::span<const input::controller::Slot> joined_controller_slots(Team team);
