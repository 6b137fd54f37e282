/*
 * Tests the run-time behaviour of SM::StateMachine and superstates using the logging states from
 * test_states.h. It covers the order of enter, exit and update calls, requests made inside those
 * calls, state time, change_back, reset, lookup by type, copies, and ownership links. One fixture
 * adds Idle, Walk and Sprint; the other adds Idle and a Moving superstate holding Walk and Sprint.
 * In both, Idle, added first, is what reset enters. Time::dt is set to 0.25 so times are exact
 * binary fractions, and it is restored afterwards because it is global.
 */
#include "test_states.h"

#include <corvane/application/time.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

using namespace sm_test;

namespace {

class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        log().clear();
        Time::dt = 0.25f;
        // add_state returns a reference to the stored state. The machine owns the states, and the
        // fixture keeps raw pointers only to compare against.
        idle = &static_cast<Idle&>(machine.add_state(std::make_unique<Idle>()));
        walk = &static_cast<Walk&>(machine.add_state(std::make_unique<Walk>()));
        sprint = &static_cast<Sprint&>(machine.add_state(std::make_unique<Sprint>()));
    }
    void TearDown() override { Time::dt = 1.0f / 60.0f; }

    // Starts the machine and forgets what that logged.
    void start()
    {
        // reset enters the initial state, here Idle. Clearing the log afterwards leaves only what
        // the test itself causes.
        machine.reset();
        log().clear();
    }

    SM::StateMachine machine;
    Idle* idle = nullptr;
    Walk* walk = nullptr;
    Sprint* sprint = nullptr;
};

TEST_F(StateMachineTest, ChangeStateExitsThenEntersInsideTheCall)
{
    start();
    // change_state returns true, and both the exit and the enter happen before it returns.
    EXPECT_TRUE(machine.change_state(Walk::TYPE));
    EXPECT_EQ(log(), (std::vector<std::string>{"exit Idle", "enter Walk"}));
    EXPECT_EQ(machine.get_current_state(), walk);
}

TEST_F(StateMachineTest, ChangingToTheCurrentStateReEntersIt)
{
    start();
    machine.update();
    machine.update();
    ASSERT_GT(idle->time(), 0.0f);
    log().clear();

    // Changing to the current state exits and enters it again, which resets its time to 0.
    machine.change_state(Idle::TYPE);
    EXPECT_EQ(log(), (std::vector<std::string>{"exit Idle", "enter Idle"}));
    EXPECT_EQ(idle->time(), 0.0f);
}

TEST_F(StateMachineTest, AChangeRequestedInsideUpdateHappensAtOnce)
{
    start();
    idle->on_update = [](LoggingState& state) { state.machine().change_state(Walk::TYPE); };
    machine.update();
    EXPECT_EQ(log(), (std::vector<std::string>{"update Idle", "exit Idle", "enter Walk"}));
    // The new state's time starts at 0, and the one left is not advanced either.
    EXPECT_EQ(walk->time(), 0.0f);
    EXPECT_EQ(idle->time(), 0.0f);
}

// A request made while a state exits replaces the transition under way: the last request
// wins, and no state is entered that will not be exited.
TEST_F(StateMachineTest, ARequestInsideExitReplacesTheTransitionUnderWay)
{
    struct Case {
        const char* what;
        std::function<void(SM::StateMachine&)> transition;
        std::function<void(SM::StateMachine&)> asked_in_exit;
        std::vector<std::string> log;
        const rtti::Type* current; // null: the machine stopped
    };
    // to builds a transition to one type. The captured reference is to a static TYPE, which
    // outlives the lambda.
    const auto to = [](const rtti::Type& type) { return [&type](SM::StateMachine& m) { m.change_state(type); }; };
    const auto stop = [](SM::StateMachine& m) { m.exit_current(); };
    // Asking Sprint while leaving for Walk means Walk is never entered. A stop asked during a
    // change means nothing is entered and the machine stops. A reset asked during a change
    // re-enters Idle.
    const Case cases[] = {
        {"a change asked while changing", to(Walk::TYPE), to(Sprint::TYPE), {"exit Idle", "enter Sprint"}, &Sprint::TYPE},
        {"a change asked while stopping", stop, to(Sprint::TYPE), {"exit Idle", "enter Sprint"}, &Sprint::TYPE},
        {"a stop asked while changing", to(Walk::TYPE), stop, {"exit Idle"}, nullptr},
        {"a reset asked while changing", to(Sprint::TYPE), [](SM::StateMachine& m) { m.reset(); },
         {"exit Idle", "enter Idle"}, &Idle::TYPE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        bool asked = false;
        idle->on_exit = [&](LoggingState& state) {
            // std::exchange makes the request only on the first exit, so a request that exits Idle
            // again does not repeat itself.
            if (!std::exchange(asked, true))
                c.asked_in_exit(state.machine());
        };
        c.transition(machine);
        EXPECT_EQ(log(), c.log);
        EXPECT_EQ(machine.is_running(), c.current != nullptr);
        if (c.current) {
            EXPECT_EQ(&machine.get_current_state()->type(), c.current);
        }

        // Whatever was entered is exited by the next change.
        idle->on_exit = nullptr;
        machine.exit_current();
        const auto count = [](const char* word) {
            return std::count_if(log().begin(), log().end(), [&](const std::string& entry) { return entry.starts_with(word); });
        };
        EXPECT_EQ(count("enter"), count("exit") - 1) << "the first exit left Idle, entered by start()";
    }
}

TEST_F(StateMachineTest, TimeIsZeroOnEnterAndGrowsAfterEachUpdateOfItsMachine)
{
    std::vector<float> seen;
    idle->on_update = [&](LoggingState& state) { seen.push_back(state.time()); };
    start();
    EXPECT_EQ(idle->time(), 0.0f);
    machine.update();
    machine.update();
    machine.update();
    // Each update sees the time from before that update is counted: 0, 0.25, 0.5. After three
    // updates the time is 0.75.
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.25f, 0.5f}));
    EXPECT_EQ(idle->time(), 0.75f);

    // A state that is not current keeps its time and gains nothing.
    machine.change_state(Walk::TYPE);
    machine.update();
    EXPECT_EQ(idle->time(), 0.75f);
    EXPECT_EQ(walk->time(), 0.25f);

    // Coming back starts it over.
    machine.change_state(Idle::TYPE);
    EXPECT_EQ(idle->time(), 0.0f);
}

TEST_F(StateMachineTest, ChangeBackReturnsToTheStateBeforeTheLastChange)
{
    start();
    // Just after start there is no earlier state, so change_back returns false.
    EXPECT_FALSE(machine.change_back()); // nothing before the first state

    machine.change_state(Walk::TYPE);
    machine.change_state(Walk::TYPE); // a re-entry is not a way back
    log().clear();
    EXPECT_TRUE(machine.change_back());
    EXPECT_EQ(machine.get_current_state(), idle);
    EXPECT_EQ(log(), (std::vector<std::string>{"exit Walk", "enter Idle"}));

    // change_back counts as a change itself, so a second call goes forward again to Walk.
    EXPECT_TRUE(machine.change_back());
    EXPECT_EQ(machine.get_current_state(), walk);
}

TEST_F(StateMachineTest, ResetGoesBackToTheInitialState)
{
    start();
    machine.change_state(Sprint::TYPE);
    log().clear();
    machine.reset();
    EXPECT_EQ(log(), (std::vector<std::string>{"exit Sprint", "enter Idle"}));

    // set_initial_state returns whether the type is held. A type that is not held leaves the
    // initial state as it was.
    ASSERT_TRUE(machine.set_initial_state(Walk::TYPE));
    machine.reset();
    EXPECT_EQ(machine.get_current_state(), walk);
    EXPECT_FALSE(machine.set_initial_state(Moving::TYPE)); // not held: unchanged
    EXPECT_EQ(machine.get_initial_state(), walk);
}

TEST_F(StateMachineTest, StatesAreFoundByTheirExactType)
{
    struct Case {
        const rtti::Type& type;
        SM::State* expected;
    };
    // Lookup matches the exact type, so the base type SM::State finds nothing even though every
    // state derives from it.
    const Case cases[] = {{Idle::TYPE, idle}, {Walk::TYPE, walk}, {Sprint::TYPE, sprint}, {Moving::TYPE, nullptr},
                          {SM::State::TYPE, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.name());
        EXPECT_EQ(machine.get_state(c.type), c.expected);
    }
    EXPECT_EQ(machine.get_state<Sprint>(), sprint);
}

TEST_F(StateMachineTest, ChangingToAStateTheMachineLacksChangesNothing)
{
    start();
    // A missing type returns false and exits nothing, so the current state runs on.
    EXPECT_FALSE(machine.change_state(Moving::TYPE));
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(machine.get_current_state(), idle);
}

TEST_F(StateMachineTest, ACopyHoldsItsOwnStatesOfTheSameTypesAndValues)
{
    idle->mPatience = 4.0f;
    machine.set_initial_state(Walk::TYPE);
    // The copy keeps the initial state but starts with no current state, and its states point to
    // the copy.
    SM::StateMachine copy(machine);

    ASSERT_EQ(copy.states().size(), 3u);
    auto* copied_idle = copy.get_state<Idle>();
    ASSERT_NE(copied_idle, nullptr);
    EXPECT_NE(copied_idle, idle);
    EXPECT_EQ(copied_idle->mPatience, 4.0f);
    EXPECT_EQ(&copied_idle->machine(), &copy);
    EXPECT_EQ(copy.get_initial_state(), copy.get_state(Walk::TYPE));
    EXPECT_EQ(copy.get_current_state(), nullptr); // not started
}

TEST_F(StateMachineTest, AStateOutsideAnInitialisedMachineHasNoOwner)
{
    // A machine with no component above it gives its states no owner object. owner() throws
    // logic_error, and machine() throws for a state held by no machine.
    EXPECT_EQ(idle->owner_object(), nullptr);
    EXPECT_THROW(idle->owner(), std::logic_error);
    Idle loose;
    EXPECT_THROW(loose.machine(), std::logic_error);
}

class SuperstateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        log().clear();
        Time::dt = 0.25f;
        machine.add_state(std::make_unique<Idle>());
        moving = &static_cast<Moving&>(machine.add_state(std::make_unique<Moving>()));
        moving->inner_machine().add_state(std::make_unique<Walk>());
        moving->inner_machine().add_state(std::make_unique<Sprint>());
        machine.reset();
        log().clear();
    }
    void TearDown() override { Time::dt = 1.0f / 60.0f; }

    SM::StateMachine machine;
    Moving* moving = nullptr;
};

TEST_F(SuperstateTest, EnteringStartsTheInnerMachineFromItsInitialState)
{
    machine.change_state(Moving::TYPE);
    // Entering Moving enters its inner initial state, Walk, next. An update runs the superstate
    // before its inner state.
    EXPECT_EQ(log(), (std::vector<std::string>{"exit Idle", "enter Moving", "enter Walk"}));

    log().clear();
    machine.update();
    EXPECT_EQ(log(), (std::vector<std::string>{"update Moving", "update Walk"}));
}

TEST_F(SuperstateTest, LeavingKeepsTheInnerStateAndComingBackResumesIt)
{
    machine.change_state(Moving::TYPE);
    moving->inner_machine().change_state(Sprint::TYPE);
    SM::State* sprint = moving->inner_machine().get_current_state();
    machine.update();
    log().clear();

    machine.change_state(Idle::TYPE);
    // Leaving Moving does not exit its inner Sprint.
    EXPECT_EQ(log(), (std::vector<std::string>{"exit Moving", "enter Idle"}));

    // While the superstate waits, its inner state neither updates nor exits.
    machine.update();
    EXPECT_EQ(log(), (std::vector<std::string>{"exit Moving", "enter Idle", "update Idle"}));
    // Sprint's 0.25 comes from the single update before Moving was left. The update while Moving
    // waits adds nothing.
    EXPECT_EQ(sprint->time(), 0.25f);
    log().clear();

    machine.change_state(Moving::TYPE);
    EXPECT_EQ(log(), (std::vector<std::string>{"exit Idle", "enter Moving"}));
    // Re-entering Moving does not enter Sprint again, and Sprint's time goes on from where it
    // stopped.
    EXPECT_EQ(moving->inner_machine().get_current_state(), sprint);
    machine.update();
    EXPECT_EQ(sprint->time(), 0.5f) << "its time goes on";
}

// Switched while its superstate waits (a stunned player set to work), the inner machine
// changes at once, and the superstate resumes the new inner state.
TEST_F(SuperstateTest, AnInnerChangeWhileTheSuperstateWaitsHappensAtOnceAndIsResumed)
{
    moving->inner_machine().change_state(Sprint::TYPE);
    // The inner machine has not run yet, so this change logs only the enter.
    EXPECT_EQ(log(), (std::vector<std::string>{"enter Sprint"}));
    log().clear();

    machine.change_state(Moving::TYPE);
    EXPECT_EQ(log(), (std::vector<std::string>{"exit Idle", "enter Moving"}));
    machine.change_state(Idle::TYPE);
    log().clear();

    // While Moving waits, an inner change still exits Sprint and enters Walk at once. Re-entering
    // Moving then enters no inner state.
    moving->inner_machine().change_state(Walk::TYPE);
    machine.change_state(Moving::TYPE);
    EXPECT_EQ(log(), (std::vector<std::string>{"exit Sprint", "enter Walk", "exit Idle", "enter Moving"}));
}

TEST_F(SuperstateTest, InnerStatesReachTheSuperstateAndItsMachine)
{
    SM::State* walk = moving->inner_machine().get_state(Walk::TYPE);
    ASSERT_NE(walk, nullptr);
    // An inner state reaches its superstate and, through that, the outer machine. The outer
    // machine has no superstate.
    EXPECT_EQ(walk->machine().superstate(), moving);
    EXPECT_EQ(&walk->machine().superstate()->machine(), &machine);
    EXPECT_EQ(machine.superstate(), nullptr);
    EXPECT_EQ(walk->machine().component(), nullptr); // no component above this machine
}

TEST_F(SuperstateTest, ACopiedSuperstateRunsItsOwnInnerMachine)
{
    Moving copy(*moving);
    // A copied superstate's inner machine points to the copy, and its states point to that inner
    // machine.
    EXPECT_EQ(copy.inner_machine().superstate(), &copy);
    ASSERT_EQ(copy.inner_machine().states().size(), 2u);
    EXPECT_EQ(&copy.inner_machine().states()[0]->machine(), &copy.inner_machine());
}

} // namespace
