#pragma once

#include <corvane/event/event.h>

// Sent to one object: to a carried object when its sensor lets go of it, and to a holder's
// "picksensor" when another player takes the object from its hands.
struct DropEvent : event::Event {};
