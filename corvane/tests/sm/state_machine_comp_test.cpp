/*
 * Tests SM::StateMachineComp through Patrol, a component subclass with one property of its own,
 * attached to an object in a space::Game's main space. Each test reads a Patrol from JSON onto a
 * fresh object without initialising it. It then initialises the object, runs frames, writes JSON
 * back, or copies the component through its type's creator. The logging states from test_states.h
 * append lines to log(), which the tests compare. SetUp sets Time::dt to 0.5 so state times come
 * out exact, and TearDown restores 1/60 because Time::dt is shared.
 */
#include "test_states.h"

#include <corvane/application/time.h>
#include <corvane/sm/state_machine_comp.h>
#include <corvane/space/game.h>

#include <gtest/gtest.h>


using namespace sm_test;

namespace {

// A machine component of the kind data creates, with a property of its own beside the states.
class Patrol : public SM::StateMachineComp {
public:
    RTTI_DECLARE_TYPE(Patrol)
    PROPERTY_DECLARE_SERIALIZABLE()
    float mRange = 2.0f;
};
RTTI_DEFINE_TYPE(Patrol, SM::StateMachineComp);
PROPERTY_REGISTER(Patrol)
{
    // Declaring the engine base lets one JSON object carry both the base's "States" and
    // "StartState" and Patrol's own keys.
    property::add_engine_base_class<Patrol, SM::StateMachineComp>(Patrol::PROPERTIES, "StateMachineComp");
    // Registered as "mRange", the field is read and written under the key "Range", as the tests
    // below show.
    property::add_property(Patrol::PROPERTIES, "mRange", &Patrol::mRange);
}

class StateMachineCompTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        log().clear();
        Time::dt = 0.5f;
    }
    void TearDown() override { Time::dt = 1.0f / 60.0f; }

    // An object carrying a Patrol read from data, not yet initialised.
    Patrol& patrol_from(const std::string& json)
    {
        core::GameObject& object = game.main_space().add_object("guard");
        // The component is added uninitialised, so each test decides when initialize runs.
        Patrol* patrol = object.add_uninitialized<Patrol>();
        patrol->from_json(parse(json));
        return *patrol;
    }

    space::Game game;
};

TEST_F(StateMachineCompTest, InitializeInitialisesEveryStateThenEntersTheStartState)
{
    Patrol& patrol = patrol_from(R"({"States": [{"type": "Idle"}, {"type": "Walk"}], "StartState": "Walk",
                                     "Range": 4})");
    EXPECT_EQ(patrol.mRange, 4.0f);
    patrol.owner().initialize();

    // Every state is initialised, in array order, before any is entered, and only the start state
    // is entered.
    EXPECT_EQ(log(), (std::vector<std::string>{"initialize Idle", "initialize Walk", "enter Walk"}));
    SM::State* walk = patrol.get_state(Walk::TYPE);
    EXPECT_EQ(&walk->owner(), &patrol.owner());
    EXPECT_EQ(&walk->space(), &game.main_space());
    // A state reaches its object and space through its machine's component.
    EXPECT_EQ(walk->machine().component(), &patrol);
}

TEST_F(StateMachineCompTest, TheCurrentStateRunsAndAgesOnlyWhileItsSpaceRuns)
{
    Patrol& patrol = patrol_from(R"({"States": [{"type": "Idle"}]})");
    patrol.owner().initialize();
    log().clear();

    game.run_frame();
    game.run_frame();
    EXPECT_EQ(log(), (std::vector<std::string>{"update Idle", "update Idle"}));
    // Two frames at dt 0.5 give the current state 1.0 seconds.
    EXPECT_EQ(patrol.get_current_state()->time(), 1.0f);

    // While the main space is paused, a frame neither updates the state nor adds to its time.
    game.main_space().pause().set_pause(true);
    game.run_frame();
    EXPECT_EQ(patrol.get_current_state()->time(), 1.0f);
}

TEST_F(StateMachineCompTest, InnerStatesOfASuperstateReachTheComponent)
{
    Patrol& patrol = patrol_from(R"({"States": [{"type": "Moving", "properties": {"States": [{"type": "Sprint"}]}}]})");
    patrol.owner().initialize();
    // Entering the superstate Moving enters its inner start state right after.
    EXPECT_EQ(log(), (std::vector<std::string>{"initialize Sprint", "enter Moving", "enter Sprint"}));

    SM::State* sprint = patrol.get_state<Moving>()->inner_machine().get_state(Sprint::TYPE);
    // An inner state's machine still reports the component, through the superstate above it.
    EXPECT_EQ(sprint->machine().component(), &patrol);
    EXPECT_EQ(&sprint->owner(), &patrol.owner());
}

TEST_F(StateMachineCompTest, TheStatesAreWrittenFlatBesideTheComponentsOwnKeys)
{
    Patrol& patrol = patrol_from(R"({"States": [{"type": "Idle", "properties": {"Patience": 2}}], "Range": 3})");
    Json::Value written;
    patrol.to_json(written);
    // Numbers come back as doubles, so 2 becomes 2.0. StartState is written even when the data
    // gave none, naming the first state.
    EXPECT_EQ(written, parse(R"({"States": [{"type": "Idle", "properties": {"Patience": 2.0}}],
                                 "StartState": "Idle", "Range": 3.0})"));
}

TEST_F(StateMachineCompTest, TheCreatorCopiesAMachineWithItsStates)
{
    Patrol& patrol = patrol_from(R"({"States": [{"type": "Idle", "properties": {"Patience": 6}}]})");
    const rtti::Creator& creator = *Patrol::TYPE.creator();
    // The creator allocates raw storage and copies into it. The unique_ptr then owns the copy.
    std::unique_ptr<rtti::Base> copy(creator.copy(creator.allocate(), patrol));
    auto& copied = static_cast<Patrol&>(*copy);
    ASSERT_EQ(copied.states().size(), 1u);
    // The copy holds its own state objects, which keep the values and point to the copy's machine.
    EXPECT_NE(copied.get_state<Idle>(), patrol.get_state<Idle>());
    EXPECT_EQ(copied.get_state<Idle>()->mPatience, 6.0f);
    EXPECT_EQ(&copied.get_state<Idle>()->machine(), &copied.machine());
}

TEST(StateMachineRecords, EngineBasesAreAbstractAndNamedForData)
{
    struct Case {
        const rtti::Type& type;
        const char* name;
        const rtti::Type* base;
    };
    // The engine bases have no creator, so data cannot create them, but each can still be found by
    // name.
    const Case cases[] = {{SM::State::TYPE, "State", nullptr},
                          {SM::Superstate::TYPE, "Superstate", &SM::State::TYPE},
                          {SM::StateMachineComp::TYPE, "StateMachineComp", &core::Component::TYPE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.type.name(), c.name);
        EXPECT_EQ(c.type.base(), c.base);
        EXPECT_EQ(c.type.creator(), nullptr);
        EXPECT_EQ(rtti::Type::find(c.name), &c.type);
    }
}

} // namespace
