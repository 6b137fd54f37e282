/*
 * Keeps one process-wide list entry per slowed player, holding its own top speed, the speed last
 * written and each source's factor. It writes own speed times every factor into the player's
 * FreeMovementState. add and remove look players up through find, which first drops entries whose
 * player object is gone. An entry leaves the list when its last source does.
 */
#include "items/speed_slowdowns.h"

#include "player/free_movement_state.h"
#include "player/player_movement_sm.h"

#include <corvane/core/game_object.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace speed_slowdowns {
namespace {

struct Slowed {
    core::ObjectPtr player;
    float own_speed = 0.0f; // the player's top speed without fields
    float written = 0.0f;   // what the slow-downs wrote last
    std::vector<std::pair<const void*, float>> sources;
};

std::vector<Slowed>& slowed_players()
{
    static std::vector<Slowed> players;
    return players;
}

FreeMovementState* movement_of(const core::ObjectPtr& player)
{
    core::GameObject* object = player.get();
    auto* machine = object ? object->get<PlayerMovementSM>() : nullptr;
    return machine ? machine->get_state<FreeMovementState>() : nullptr;
}

std::vector<Slowed>::iterator find(const core::ObjectPtr& player)
{
    auto& players = slowed_players();
    // Players that are gone take their slow-downs with them.
    std::erase_if(players, [](const Slowed& s) { return !s.player; });
    return std::find_if(players.begin(), players.end(), [&](const Slowed& s) { return s.player == player; });
}

void apply(Slowed& slowed, FreeMovementState& movement)
{
    // With own speed 10 and two fields at 0.5 the player gets 2.5; when one leaves it gets 10 ×
    // 0.5 = 5, and with no sources left it gets 10 again.
    float speed = slowed.own_speed;
    for (const auto& source : slowed.sources)
        speed *= source.second;
    slowed.written = speed;
    movement.current_velocity = speed;
}

} // namespace

bool add(core::ObjectPtr player, const void* source, float factor)
{
    FreeMovementState* movement = movement_of(player);
    if (!movement)
        return false;
    auto it = find(player);
    if (it == slowed_players().end()) {
        // A new entry starts with written equal to the current speed, so the check below keeps
        // that speed as own_speed.
        slowed_players().push_back({player, movement->current_velocity, movement->current_velocity, {}});
        it = std::prev(slowed_players().end());
    }
    Slowed& slowed = *it;
    const bool known = std::any_of(slowed.sources.begin(), slowed.sources.end(),
                                   [&](const auto& s) { return s.first == source; });
    if (known)
        return true;
    // A speed that differs from what was last written came from the player's own states: if
    // written was 5 and a run set 12, own_speed becomes 12 and one 0.5 field then gives 6.
    if (movement->current_velocity != slowed.written)
        slowed.own_speed = movement->current_velocity;
    slowed.sources.emplace_back(source, factor);
    apply(slowed, *movement);
    return true;
}

void remove(core::ObjectPtr player, const void* source)
{
    const auto it = find(player);
    if (it == slowed_players().end())
        return;
    Slowed& slowed = *it;
    const auto entry = std::find_if(slowed.sources.begin(), slowed.sources.end(),
                                    [&](const auto& s) { return s.first == source; });
    if (entry == slowed.sources.end())
        return;
    slowed.sources.erase(entry);
    if (FreeMovementState* movement = movement_of(player)) {
        if (movement->current_velocity != slowed.written)
            slowed.own_speed = movement->current_velocity;
        apply(slowed, *movement);
    }
    if (slowed.sources.empty())
        slowed_players().erase(it);
}

} // namespace speed_slowdowns
