#include "test_states.h"

#include <corvane/application/time.h>

#include <gtest/gtest.h>

#include <memory>

using namespace sm_test;

namespace {

class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        log().clear();
        Time::dt = 0.25f;
        idle = &static_cast<Idle&>(machine.add_state(std::make_unique<Idle>()));
        walk = &static_cast<Walk&>(machine.add_state(std::make_unique<Walk>()));
        sprint = &static_cast<Sprint&>(machine.add_state(std::make_unique<Sprint>()));
    }
    void TearDown() override { Time::dt = 1.0f / 60.0f; }

    // Starts the machine and forgets what that logged.
    void start()
    {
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

TEST_F(StateMachineTest, TimeIsZeroOnEnterAndGrowsAfterEachUpdateOfItsMachine)
{
    std::vector<float> seen;
    idle->on_update = [&](LoggingState& state) { seen.push_back(state.time()); };
    start();
    EXPECT_EQ(idle->time(), 0.0f);
    machine.update();
    machine.update();
    machine.update();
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
    EXPECT_FALSE(machine.change_back()); // nothing before the first state

    machine.change_state(Walk::TYPE);
    machine.change_state(Walk::TYPE); // a re-entry is not a way back
    log().clear();
    EXPECT_TRUE(machine.change_back());
    EXPECT_EQ(machine.get_current_state(), idle);
    EXPECT_EQ(log(), (std::vector<std::string>{"exit Walk", "enter Idle"}));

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
    EXPECT_FALSE(machine.change_state(Moving::TYPE));
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(machine.get_current_state(), idle);
}

TEST_F(StateMachineTest, ACopyHoldsItsOwnStatesOfTheSameTypesAndValues)
{
    idle->mPatience = 4.0f;
    machine.set_initial_state(Walk::TYPE);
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
    EXPECT_EQ(log(), (std::vector<std::string>{"exit Idle", "enter Moving", "enter Walk"}));

    log().clear();
    machine.update();
    EXPECT_EQ(log(), (std::vector<std::string>{"update Moving", "update Walk"}));
}

TEST_F(SuperstateTest, LeavingExitsTheInnerStateAndComingBackStartsOver)
{
    machine.change_state(Moving::TYPE);
    moving->inner_machine().change_state(Sprint::TYPE);
    log().clear();

    machine.change_state(Idle::TYPE);
    EXPECT_EQ(log(), (std::vector<std::string>{"exit Moving", "exit Sprint", "enter Idle"}));

    // While the superstate waits, its inner machine neither updates nor exits again.
    machine.update();
    log().clear();
    machine.change_state(Moving::TYPE);
    EXPECT_EQ(log(), (std::vector<std::string>{"exit Idle", "enter Moving", "enter Walk"}));
}

// Every enter of an inner state is paired with one exit, also when the inner machine is
// switched while its superstate waits (a player switched to working while stunned).
TEST_F(SuperstateTest, AnInnerChangeWhileTheSuperstateWaitsIsUndoneWhenItIsEntered)
{
    moving->inner_machine().change_state(Sprint::TYPE);
    EXPECT_EQ(log(), (std::vector<std::string>{"enter Sprint"}));
    log().clear();

    machine.change_state(Moving::TYPE);
    EXPECT_EQ(log(), (std::vector<std::string>{"exit Idle", "enter Moving", "exit Sprint", "enter Walk"}));
}

TEST_F(SuperstateTest, InnerStatesReachTheSuperstateAndItsMachine)
{
    SM::State* walk = moving->inner_machine().get_state(Walk::TYPE);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->machine().superstate(), moving);
    EXPECT_EQ(&walk->machine().superstate()->machine(), &machine);
    EXPECT_EQ(machine.superstate(), nullptr);
    EXPECT_EQ(walk->machine().component(), nullptr); // no component above this machine
}

TEST_F(SuperstateTest, ACopiedSuperstateRunsItsOwnInnerMachine)
{
    Moving copy(*moving);
    EXPECT_EQ(copy.inner_machine().superstate(), &copy);
    ASSERT_EQ(copy.inner_machine().states().size(), 2u);
    EXPECT_EQ(&copy.inner_machine().states()[0]->machine(), &copy.inner_machine());
}

} // namespace
