/*
 * Tests the global event::dispatcher registry of EventHandlers. Calling register_handler is enough
 * to enter a handler into the registry, and dispatch then calls each registered handler once, in
 * the order they registered. A destroyed handler, or one whose listeners are all disconnected,
 * leaves the registry. Each Sink writes its name to a shared log and can run an extra action when
 * called.
 */
#include <corvane/event/dispatcher.h>
#include <corvane/event/event_handler.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Alarm : event::Event {};

struct Sink {
    std::string name;
    std::vector<std::string>* log;
    // Runs after the name is logged, so a test can change handlers in the middle of a dispatch.
    std::function<void()> on_call;
    void on_alarm(const Alarm&)
    {
        log->push_back(name);
        if (on_call)
            on_call();
    }
};

TEST(Dispatcher, ReachesEveryRegisteredHandlerOncePerRaise)
{
    std::vector<std::string> log;
    event::EventHandler first;
    event::EventHandler second;
    event::EventHandler silent; // subscribed to nothing
    Sink a{"a", &log, {}};
    Sink b{"b", &log, {}};
    first.register_handler(&Sink::on_alarm, &a);
    // A handler registered again is still called once per dispatch.
    first.register_this_handler_in_event_dispatcher_if_necessary();
    first.register_this_handler_in_event_dispatcher_if_necessary();
    second.register_handler(&Sink::on_alarm, &b);

    event::dispatcher::dispatch(Alarm{});
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    // second was never registered explicitly, yet it is in the registry. silent, with no handler
    // added, is not.
    EXPECT_TRUE(event::dispatcher::contains(second));
    EXPECT_FALSE(event::dispatcher::contains(silent));
}

TEST(Dispatcher, ADestroyedEventHandlerLeavesTheRegistry)
{
    std::vector<std::string> log;
    Sink a{"a", &log, {}};
    const event::EventHandler* address = nullptr;
    {
        event::EventHandler handler;
        address = &handler;
        handler.register_handler(&Sink::on_alarm, &a);
        EXPECT_TRUE(event::dispatcher::contains(handler));
    }
    event::dispatcher::dispatch(Alarm{});
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(event::dispatcher::contains(*address));
}

TEST(Dispatcher, SurvivesHandlersDestroyedOrAddedDuringTheDispatch)
{
    std::vector<std::string> log;
    auto first = std::make_unique<event::EventHandler>();
    auto second = std::make_unique<event::EventHandler>();
    auto third = std::make_unique<event::EventHandler>();
    std::unique_ptr<event::EventHandler> late;
    Sink a{"a", &log, {}};
    Sink b{"b", &log, {}};
    Sink c{"c", &log, {}};
    Sink d{"late", &log, {}};
    // The first one destroys itself and the third, then brings a new handler in.
    a.on_call = [&] {
        first.reset();
        third.reset();
        late = std::make_unique<event::EventHandler>();
        late->register_handler(&Sink::on_alarm, &d);
    };
    first->register_handler(&Sink::on_alarm, &a);
    second->register_handler(&Sink::on_alarm, &b);
    third->register_handler(&Sink::on_alarm, &c);

    event::dispatcher::dispatch(Alarm{});
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

    log.clear();
    event::dispatcher::dispatch(Alarm{});
    EXPECT_EQ(log, (std::vector<std::string>{"b", "late"}));
}

TEST(Dispatcher, DisconnectAllStopsDispatchedEvents)
{
    std::vector<std::string> log;
    event::EventHandler handler;
    Sink a{"a", &log, {}};
    handler.register_handler(&Sink::on_alarm, &a);
    // disconnect_all, called through the listener interface, drops the registered handler and
    // takes the handler out of the registry.
    event::IEventListener& listener = handler;
    listener.disconnect_all();

    event::dispatcher::dispatch(Alarm{});
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(handler.has_handlers());
    EXPECT_FALSE(event::dispatcher::contains(handler));
}

} // namespace
