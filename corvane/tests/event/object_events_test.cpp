/*
 * Tests how events reach game objects: through the global dispatcher or through one object's own
 * handler, and what happens when objects are destroyed around a delivery. Ear registers on its
 * owner's handler during initialize and then adds that handler to the dispatcher, which is how
 * dispatch reaches it. Spy registers only on another object's handler. Every delivery appends to
 * one static list, which SetUp empties so that tests do not see each other's entries.
 */
#include <corvane/core/component.h>
#include <corvane/core/game_object.h>
#include <corvane/event/dispatcher.h>
#include <corvane/event/event_handler.h>
#include <corvane/space/game.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Whistle : event::Event {};

std::vector<std::string>& heard()
{
    // This is a function-local static because the components have no pointer back to the test
    // fixture.
    static std::vector<std::string> names;
    return names;
}

// Subscribes to whistles on its own object, the way game components do.
class Ear : public core::Component {
public:
    RTTI_DECLARE_TYPE(Ear)
    void initialize() override
    {
        owner().event_handler().register_handler(&Ear::on_whistle, this);
        // Without this step the subscription is reachable only through handle on this object, not
        // through dispatch.
        owner().event_handler().register_this_handler_in_event_dispatcher_if_necessary();
    }
    void on_whistle(const Whistle&) { heard().push_back(space().name() + "/" + owner().name()); }
};
RTTI_DEFINE_TYPE(Ear, core::Component);

// Listens on another object's handler.
class Spy : public core::Component {
public:
    RTTI_DECLARE_TYPE(Spy)
    void listen_to(core::GameObject& other) { other.event_handler().register_handler(&Spy::on_whistle, this); }
    void on_whistle(const Whistle&) { heard().push_back("spy " + owner().name()); }
};
RTTI_DEFINE_TYPE(Spy, core::Component);

class ObjectEventsTest : public ::testing::Test {
protected:
    void SetUp() override { heard().clear(); }

    core::GameObject& with_ear(space::Space& space, const std::string& name)
    {
        core::GameObject& object = space.add_object(name);
        object.add_uninitialized<Ear>();
        object.initialize();
        return object;
    }

    space::Game game;
};

TEST_F(ObjectEventsTest, DispatchReachesEverySubscriberInEverySpacePausedOrNot)
{
    space::Space& play = game.main_space();
    space::Space& menu = game.create_space("Menu");
    with_ear(play, "a");
    with_ear(menu, "b");
    with_ear(play, "c");
    // Pausing the main space must not block dispatch: a and c are still expected, in creation
    // order, around Menu's b.
    play.pause().set_pause(true);

    event::dispatcher::dispatch(Whistle{});
    EXPECT_EQ(heard(), (std::vector<std::string>{game.main_space().name() + "/a", "Menu/b",
                                                 game.main_space().name() + "/c"}));
}

TEST_F(ObjectEventsTest, HandleReachesOnlyThatObject)
{
    space::Space& play = game.main_space();
    with_ear(play, "a");
    core::GameObject& b = with_ear(play, "b");

    // handle goes straight to b's handler, so a's Ear is never called.
    b.event_handler().handle(Whistle{});
    EXPECT_EQ(heard(), (std::vector<std::string>{play.name() + "/b"}));
}

TEST_F(ObjectEventsTest, ASubscriptionOfADestroyedObjectsComponentNeverRunsAgain)
{
    space::Space& play = game.main_space();
    core::GameObject& target = play.add_object("target");
    core::GameObject& watcher = play.add_object("watcher");
    Spy* spy = watcher.add_uninitialized<Spy>();
    watcher.initialize();
    spy->listen_to(target);

    target.event_handler().handle(Whistle{});
    EXPECT_EQ(heard(), (std::vector<std::string>{"spy watcher"}));

    // The destruction takes effect when the frame runs. After that, the spy's subscription on
    // target must no longer run, even though the test never unregisters it.
    watcher.destroy();
    game.run_frame();
    heard().clear();
    target.event_handler().handle(Whistle{});
    EXPECT_TRUE(heard().empty());
}

TEST_F(ObjectEventsTest, AnObjectDestroyedByAHandlerStaysUntilTheEndOfTheFrame)
{
    space::Space& play = game.main_space();
    core::GameObject& a = with_ear(play, "a");
    with_ear(play, "b");
    // This pointer tests true while a exists and false once a is gone, so it tracks a's lifetime
    // across the frame.
    const core::ObjectPtr handle = a.self();
    core::GameObject& killer = play.add_object("killer");
    struct Killer {
        core::ObjectPtr victim;
        void on_whistle(const Whistle&)
        {
            // The check skips the destroy call once the victim no longer exists.
            if (victim)
                victim->destroy();
        }
    } kill{handle};
    killer.event_handler().register_handler(&Killer::on_whistle, &kill);

    event::dispatcher::dispatch(Whistle{});
    // a was destroyed during delivery but stays alive until the frame runs. After that, only b's
    // Ear hears the next dispatch.
    EXPECT_TRUE(handle);
    game.run_frame();
    EXPECT_FALSE(handle);

    heard().clear();
    event::dispatcher::dispatch(Whistle{});
    EXPECT_EQ(heard(), (std::vector<std::string>{play.name() + "/b"}));
}

} // namespace
