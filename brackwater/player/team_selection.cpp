/*
 * Holds the team-selection globals and reads a team's joined slots from them.
 */
#include "player/team_selection.h"

#include <algorithm>

std::array<std::uint64_t, SELECTABLE_TEAMS> team_player_counts{};
std::array<std::array<input::controller::Slot, PLAYERS_PER_TEAM>, SELECTABLE_TEAMS> team_controller_slots{};
resource::Interface<space::Level> last_played_level;

std::span<const input::controller::Slot> joined_controller_slots(Team team)
{
    if (team.value >= SELECTABLE_TEAMS)
        return {};
    const auto& row = team_controller_slots[team.value];
    // The count is clamped to the row's length: a count of 3 on a two-slot row yields both slots.
    const std::uint64_t joined = std::min<std::uint64_t>(team_player_counts[team.value], row.size());
    return std::span<const input::controller::Slot>(row.data(), static_cast<std::size_t>(joined));
}
