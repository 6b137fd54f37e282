#pragma once

#include <corvane/event/event.h>
#include <corvane/input/slot.h>

namespace input::controller {

// An event about one controller port.
class CORVANE_API WithSlot : public event::Event {
public:
    explicit WithSlot(Slot slot) : mSlot(slot) {}
    Slot slot() const { return mSlot; }

private:
    Slot mSlot;
};

// A controller was plugged into the port (dispatched to every subscriber).
class CORVANE_API Connection : public WithSlot {
public:
    using WithSlot::WithSlot;
};

// The port's controller was unplugged (dispatched to every subscriber).
class CORVANE_API Disconnection : public WithSlot {
public:
    using WithSlot::WithSlot;
};

} // namespace input::controller
