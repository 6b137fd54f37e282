#pragma once

#include <corvane/export.h>

namespace event {

// Something that holds subscriptions and can drop all of them at once.
class CORVANE_API IEventListener {
public:
    virtual ~IEventListener() = default;
    // Removes every subscription, so no event reaches this listener any more.
    virtual void disconnect_all() = 0;
};

} // namespace event
