#pragma once

#include <corvane/event/event.h>

namespace gameEvents {

// A player stops running: it let go of run at run speed, ran out of stamina, was stunned or
// picked something up. Dispatched to everyone; handlers act only on their own player's name.
struct EndRunningEvent : event::Event {
    explicit EndRunningEvent(const char* name) : player_name(name) {}

    const char* player_name = nullptr; // the player object's name, valid during the dispatch
};

} // namespace gameEvents
