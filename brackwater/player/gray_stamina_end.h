#pragma once

#include <corvane/event/event.h>

namespace gameEvents {

// An exhausted player's stamina is full again: back to the walking speeds.
// Dispatched to everyone; handlers act only on their own player's name.
struct GrayStaminaEnd : event::Event {
    explicit GrayStaminaEnd(const char* name) : player_name(name) {}

    const char* player_name = nullptr; // the player object's name, valid during the dispatch
};

} // namespace gameEvents
