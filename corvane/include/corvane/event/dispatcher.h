#pragma once

#include <corvane/event/event.h>

#include <typeindex>
#include <typeinfo>

namespace event {

class EventHandler;

// Raising to every subscriber of every object in every space, paused spaces included.
namespace dispatcher {

// Delivers the event synchronously to every registered event handler, in registration
// order. Handlers registered during the delivery get the next raise, not this one.
CORVANE_API void dispatch(const Event& event, std::type_index type);
template <class E>
void dispatch(const E& event)
{
    dispatch(event, typeid(E));
}

// The registry of event handlers that dispatched events reach. An event handler removes
// itself when it is destroyed, also in the middle of a dispatch.
CORVANE_API void add(EventHandler& handler);
CORVANE_API void remove(EventHandler& handler);
CORVANE_API bool contains(const EventHandler& handler);

} // namespace dispatcher
} // namespace event
