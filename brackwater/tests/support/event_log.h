#pragma once

#include <corvane/event/event_handler.h>

#include <cstddef>
#include <vector>

namespace test {

// Counts the raises of one event type and keeps copies of them.
template <class E>
class EventLog {
public:
    EventLog() { mHandler.register_handler(&EventLog::on_event, this); }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    std::size_t count() const { return events.size(); }
    std::vector<E> events;

private:
    void on_event(const E& event) { events.push_back(event); }
    event::EventHandler mHandler;
};

} // namespace test
