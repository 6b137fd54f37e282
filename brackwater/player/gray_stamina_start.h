#pragma once

#include <corvane/event/event.h>

namespace gameEvents {

// A player's stamina ran out: it moves at the slow speeds until the stamina is full again.
// Dispatched to everyone; handlers act only on their own player's name.
struct GrayStaminaStart : event::Event {
    explicit GrayStaminaStart(const char* name) : player_name(name) {}

    const char* player_name = nullptr; // the player object's name, valid during the dispatch
};

} // namespace gameEvents
