#pragma once

#include <corvane/core/object_ptr.h>
#include <corvane/event/event.h>

namespace core {

// Raised on an object's own event handler at the end of the frame in which it is destroyed,
// before its components shut down.
struct CORVANE_API ObjectDestruction : event::Event {
    ObjectDestruction() = default;
    explicit ObjectDestruction(ObjectPtr destroyed) : object(destroyed) {}

    ObjectPtr object;
};

} // namespace core
