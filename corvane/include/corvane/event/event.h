#pragma once

#include <corvane/export.h>

namespace event {

// Base of every event. Raisers build events on the stack and pass them by const reference
// together with the type identity of the concrete event type.
class CORVANE_API Event {
public:
    virtual ~Event() = default;
};

} // namespace event
