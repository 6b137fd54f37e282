/*
 * Tests an event handler that keeps an ordered list of member-function subscriptions for each
 * event type and calls them in turn when an event of that type is raised. The fixture owns
 * listeners through unique_ptrs, and each listener appends "name:what" to one shared log that the
 * tests compare after raising. A subscription is removed by building a MemberFunctionHandler with
 * the same function and instance, so unregistering depends on equals. Several tests let a
 * listener's on_call hook change the handler in the middle of a delivery. They then check what
 * runs in that raise and in the next one.
 */
#include <corvane/event/dispatcher.h>
#include <corvane/event/event_handler.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The value shows in the log which raise a call belongs to, e.g. "a:ping7" after raise(7).
struct Ping : event::Event {
    int value = 0;
};
// A second event type, used to show that delivery is keyed by the type of the event.
struct Pong : event::Event {};

// A subscriber that records its calls and may act on its handler while being delivered.
struct Listener {
    std::string name;
    // Points at the fixture's log, or at a local vector for listeners built outside the fixture.
    std::vector<std::string>* log;
    // Runs after the call is logged, so anything it does to the handler happens in the middle of a
    // delivery.
    std::function<void()> on_call;

    void on_ping(const Ping& ping) { record("ping" + std::to_string(ping.value)); }
    void on_other_ping(const Ping&) { record("other"); }
    void on_pong(const Pong&) { record("pong"); }

    void record(const std::string& what)
    {
        log->push_back(name + ":" + what);
        if (on_call)
            on_call();
    }
};

class EventHandlerTest : public ::testing::Test {
public:
    Listener& listener(const std::string& name)
    {
        // Each listener has its own heap allocation, so growing the vector never moves a listener
        // the handler already points at. The case that subscribes a new listener during delivery
        // relies on this.
        listeners.push_back(std::make_unique<Listener>(Listener{name, &log, {}}));
        return *listeners.back();
    }
    void subscribe(Listener& l) { handler.register_handler(&Listener::on_ping, &l); }
    void unsubscribe(Listener& l)
    {
        // Removal works by value: a fresh handler for on_ping on l matches the registered one
        // through equals.
        handler.unregister_function(typeid(Ping), event::MemberFunctionHandler<Listener, Ping>(&Listener::on_ping, &l));
    }
    void raise(int value = 1)
    {
        Ping ping;
        ping.value = value;
        handler.handle(ping);
    }

    std::vector<std::string> log;
    std::vector<std::unique_ptr<Listener>> listeners;
    // It is declared last, so it is destroyed first, before the listeners it points at.
    event::EventHandler handler;
};

TEST_F(EventHandlerTest, DeliversToTheSubscribersOfTheEventTypeInSubscriptionOrder)
{
    Listener& a = listener("a");
    Listener& b = listener("b");
    // b subscribes before a, so the expected order (b, then a) shows that subscription order
    // decides delivery, not creation order.
    subscribe(b);
    subscribe(a);
    handler.register_handler(&Listener::on_pong, &a);

    raise(7);
    EXPECT_EQ(log, (std::vector<std::string>{"b:ping7", "a:ping7"}));

    log.clear();
    // Only a subscribed to Pong, so the two on_ping subscriptions get nothing.
    handler.handle(Pong{});
    EXPECT_EQ(log, (std::vector<std::string>{"a:pong"}));
}

TEST_F(EventHandlerTest, TwoInstancesOfOneClassAreTwoHandlersAndUnregisteringOneKeepsTheOther)
{
    Listener& first = listener("first");
    Listener& second = listener("second");
    subscribe(first);
    subscribe(second);
    // The same member function on two instances counts as two subscriptions.
    EXPECT_EQ(handler.handler_count(typeid(Ping)), 2u);

    unsubscribe(first);
    raise();
    EXPECT_EQ(log, (std::vector<std::string>{"second:ping1"}));
}

TEST_F(EventHandlerTest, SubscribingTheSameHandlerTwiceRunsItOncePerRaise)
{
    Listener& a = listener("a");
    subscribe(a);
    // A second identical registration adds no second call, but a different member function on the
    // same instance does.
    subscribe(a);
    handler.register_handler(&Listener::on_other_ping, &a);

    raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a:ping1", "a:other"}));
}

TEST_F(EventHandlerTest, UnregisteringWhatIsNotRegisteredChangesNothing)
{
    Listener& a = listener("a");
    Listener& stranger = listener("stranger");
    subscribe(a);
    // Removing an instance that never subscribed, and removing a Pong entry that was never
    // registered, both leave a's subscription alone.
    unsubscribe(stranger);
    handler.unregister_function(typeid(Pong), event::MemberFunctionHandler<Listener, Pong>(&Listener::on_pong, &a));

    raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a:ping1"}));
}

// What a handler does to the list while it is being delivered, and who runs in that raise
// and in the next one.
TEST_F(EventHandlerTest, ListChangesDuringDeliveryTakeEffectSafely)
{
    // Each case gives the acting listener, what it does on its first call, and the logs expected
    // from that raise and from the next one. The cases expect these results. Removing a later
    // listener skips it at once. Removing itself or an earlier listener shows only on the next
    // raise. A new subscriber waits for the next raise. disconnect_all ends the current delivery.
    struct Case {
        const char* what;
        int acting;                                  // index of the listener that acts
        std::function<void(EventHandlerTest&)> act;  // what it does during its call
        std::vector<std::string> first_raise;
        std::vector<std::string> second_raise;
    };
    const std::vector<Case> cases = {
        {"unregisters itself", 1, [](EventHandlerTest& t) { t.unsubscribe(*t.listeners[1]); },
         {"l0:ping1", "l1:ping1", "l2:ping1"}, {"l0:ping2", "l2:ping2"}},
        {"unregisters a later one", 0, [](EventHandlerTest& t) { t.unsubscribe(*t.listeners[2]); },
         {"l0:ping1", "l1:ping1"}, {"l0:ping2", "l1:ping2"}},
        {"unregisters an earlier one", 2, [](EventHandlerTest& t) { t.unsubscribe(*t.listeners[0]); },
         {"l0:ping1", "l1:ping1", "l2:ping1"}, {"l1:ping2", "l2:ping2"}},
        {"subscribes a new one", 0, [](EventHandlerTest& t) { t.subscribe(t.listener("new")); },
         {"l0:ping1", "l1:ping1", "l2:ping1"}, {"l0:ping2", "l1:ping2", "l2:ping2", "new:ping2"}},
        {"disconnects everything", 1, [](EventHandlerTest& t) { t.handler.disconnect_all(); },
         {"l0:ping1", "l1:ping1"}, {}},
        {"disconnects everything and raises again", 1,
         [](EventHandlerTest& t) {
             t.handler.disconnect_all();
             // The nested raise comes after disconnect_all, so it reaches no one and logs nothing.
             t.raise(5);
         },
         {"l0:ping1", "l1:ping1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventHandlerTest& t = *this;
        // The fixture is reused for every case. The handler is emptied before the listeners are
        // destroyed, so it never holds pointers to freed listeners. Then l0, l1 and l2 subscribe
        // in that order.
        t.handler.disconnect_all();
        t.log.clear();
        t.listeners.clear();
        for (int i = 0; i < 3; ++i)
            t.subscribe(t.listener(std::string("l").append(std::to_string(i))));
        // acted limits the action to the first call, so the subscribe case does not add a new
        // listener on every later call.
        bool acted = false;
        t.listeners[c.acting]->on_call = [&] {
            if (!acted) {
                acted = true;
                c.act(t);
            }
        };

        t.raise(1);
        EXPECT_EQ(t.log, c.first_raise);
        t.log.clear();
        t.raise(2);
        EXPECT_EQ(t.log, c.second_raise);
    }
}

TEST_F(EventHandlerTest, AHandlerThatRaisesAgainRunsOncePerRaise)
{
    Listener& a = listener("a");
    Listener& b = listener("b");
    subscribe(a);
    subscribe(b);
    // a raises again only while the log holds "a:ping1". The nested raise runs a and then b before
    // the outer raise goes on to b, which gives a:ping1, a:ping2, b:ping2, b:ping1.
    a.on_call = [&] {
        if (log.size() == 1)
            raise(2);
    };

    raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:ping1", "a:ping2", "b:ping2", "b:ping1"}));
}

TEST(EventHandlerLifetime, AHandlerMayDestroyItsOwnEventHandlerDuringDelivery)
{
    std::vector<std::string> log;
    auto handler = std::make_unique<event::EventHandler>();
    // first's hook destroys the handler while it is delivering. The test expects delivery to stop
    // there: second logs nothing, and the event's default value 0 gives "first:ping0".
    Listener first{"first", &log, [&] { handler.reset(); }};
    Listener second{"second", &log, {}};
    handler->register_handler(&Listener::on_ping, &first);
    handler->register_handler(&Listener::on_ping, &second);

    handler->handle(Ping{});
    EXPECT_EQ(handler, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first:ping0"}));
}

TEST(MemberFunctionHandler, EqualsOnlyTheSameFunctionOnTheSameInstance)
{
    struct Other {
        void on_ping(const Ping&) {}
    };
    std::vector<std::string> log;
    Listener a{"a", &log, {}};
    Listener b{"b", &log, {}};
    Other other;
    // probe must match only the same member function on the same instance. A different instance,
    // member, event type or class each gives false.
    const event::MemberFunctionHandler<Listener, Ping> probe(&Listener::on_ping, &a);

    EXPECT_TRUE(probe.equals(event::MemberFunctionHandler<Listener, Ping>(&Listener::on_ping, &a)));
    EXPECT_FALSE(probe.equals(event::MemberFunctionHandler<Listener, Ping>(&Listener::on_ping, &b)));
    EXPECT_FALSE(probe.equals(event::MemberFunctionHandler<Listener, Ping>(&Listener::on_other_ping, &a)));
    EXPECT_FALSE(probe.equals(event::MemberFunctionHandler<Listener, Pong>(&Listener::on_pong, &a)));
    EXPECT_FALSE(probe.equals(event::MemberFunctionHandler<Other, Ping>(&Other::on_ping, &other)));

    EXPECT_EQ(probe.handled_type(), std::type_index(typeid(Ping)));
    EXPECT_EQ(probe.owner_type(), std::type_index(typeid(Listener)));
    EXPECT_EQ(probe.instance(), &a);
    EXPECT_TRUE(probe.is_member_function());
}

} // namespace
