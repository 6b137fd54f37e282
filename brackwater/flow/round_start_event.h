#pragma once

#include <corvane/event/event.h>

namespace gameEvents {

// The countdown has ended and the round begins: raised once to every subscriber.
struct RoundStartEvent : event::Event {};

} // namespace gameEvents
