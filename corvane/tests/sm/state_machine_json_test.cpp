/*
 * Tests how SM::StateMachine reads and writes its JSON form. The form is a "States" array of
 * {"type", "properties"} entries, kept in order, plus an optional "StartState" naming the initial
 * state. A superstate's properties fill its inner machine the same way. A read that meets an error
 * names the path to the bad entry and leaves the machine as it was.
 */
#include "test_states.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace sm_test;

namespace {

TEST(StateMachineJson, ReadsStatesInOrderWithTheirPropertiesAndTheStartState)
{
    SM::StateMachine machine;
    // The outer and inner machines may each hold a state of the same type, here Walk.
    machine.read_json(parse(R"({
        "States": [
            {"type": "Walk"},
            {"type": "Idle", "properties": {"Patience": 3.0}},
            {"type": "Moving", "properties": {"States": [{"type": "Sprint"}, {"type": "Walk"}], "StartState": "Walk"}}
        ],
        "StartState": "Idle"
    })"));

    ASSERT_EQ(machine.states().size(), 3u);
    EXPECT_EQ(&machine.states()[0]->type(), &Walk::TYPE);
    EXPECT_EQ(machine.get_state<Idle>()->mPatience, 3.0f);
    // StartState picks the state by its type name.
    EXPECT_EQ(machine.get_initial_state(), machine.get_state(Idle::TYPE));

    const SM::StateMachine& inner = machine.get_state<Moving>()->inner_machine();
    ASSERT_EQ(inner.states().size(), 2u);
    EXPECT_EQ(inner.get_initial_state(), inner.get_state(Walk::TYPE));
}

TEST(StateMachineJson, WithoutStartStateTheFirstStateIsInitial)
{
    SM::StateMachine machine;
    // With no StartState, the first entry in the array becomes initial.
    machine.read_json(parse(R"({"States": [{"type": "Sprint"}, {"type": "Idle"}]})"));
    EXPECT_EQ(machine.get_initial_state(), machine.get_state(Sprint::TYPE));
}

TEST(StateMachineJson, WritingAndReadingBackGivesTheSameMachine)
{
    SM::StateMachine machine;
    auto idle = std::make_unique<Idle>();
    idle->mPatience = 8.0f;
    machine.add_state(std::make_unique<Walk>());
    machine.add_state(std::move(idle));
    machine.set_initial_state(Idle::TYPE);

    Json::Value written;
    machine.write_json(written);
    // Written entries keep the order the states were added, so Idle is at index 1.
    EXPECT_EQ(written["StartState"].asString(), "Idle");
    EXPECT_EQ(written["States"][1]["type"].asString(), "Idle");
    EXPECT_EQ(written["States"][1]["properties"]["Patience"].asFloat(), 8.0f);

    SM::StateMachine read;
    read.read_json(written);
    Json::Value again;
    read.write_json(again);
    // Reading the written form and writing it again must give the same JSON.
    EXPECT_EQ(again, written);
}

TEST(StateMachineJson, MissingStatesKeepTheMachineAsItIs)
{
    SM::StateMachine machine;
    machine.add_state(std::make_unique<Walk>());
    // A null value, or an object without "States", leaves the held states alone.
    machine.read_json(Json::Value());
    machine.read_json(parse(R"({"Other": 1})"));
    EXPECT_EQ(machine.states().size(), 1u);

    // "StartState" alone picks among the states the machine already holds.
    machine.add_state(std::make_unique<Idle>());
    machine.read_json(parse(R"({"StartState": "Idle"})"));
    EXPECT_EQ(machine.states().size(), 2u);
    EXPECT_EQ(machine.get_initial_state(), machine.get_state(Idle::TYPE));
}

TEST(StateMachineJson, BadStateEntriesAreClearErrorsThatLeaveTheMachineUnchanged)
{
    struct Case {
        const char* json;
        const char* message;
    };
    // Abstract types and engine bases are refused as "cannot be created from data". A registered
    // type that is no state at all is refused as "is not a state". The out-of-range bound is the
    // float maximum, printed to eight significant digits.
    const Case cases[] = {
        {R"({"States": [{"type": "Idle"}, {"type": "Sleep"}]})", "\"States\"[1]: unknown state type \"Sleep\""},
        {R"({"States": [{"type": "Abstract"}]})", "\"States\"[0]: state type \"Abstract\" cannot be created from data"},
        {R"({"States": [{"type": "State"}]})", "\"States\"[0]: state type \"State\" cannot be created from data"},
        {R"({"States": [{"type": "StateMachineComp"}]})", "\"States\"[0]: type \"StateMachineComp\" is not a state"},
        {R"({"States": [{}]})", "\"States\"[0]: a state needs a \"type\" name"},
        {R"({"States": ["Idle"]})", "\"States\"[0]: expected {\"type\": name, \"properties\": {...}}, found a string"},
        {R"({"States": {"type": "Idle"}})", "\"States\": expected an array of states, found an object"},
        {R"({"States": [{"type": "Idle", "properties": [1]}]})",
         "\"States\"[0] \"Idle\" / \"properties\": expected an object, found an array"},
        {R"({"StartState": ["Walk"]})", "\"StartState\": expected the name of a state, found an array"},
        {R"({"States": [{"type": "Idle"}], "StartState": "Walk"})",
         "\"StartState\": the machine holds no state \"Walk\""},
        // A state's own key is named after the state, even beside a start state.
        {R"({"States": [{"type": "Walk"}, {"type": "Idle", "properties": {"Patience": "soon"}}],
             "StartState": "Walk"})",
         "\"States\"[1] \"Idle\" / \"Patience\": expected a number, found a string"},
        {R"({"States": [{"type": "Idle", "properties": {"Patience": 1e39}}]})",
         "\"States\"[0] \"Idle\" / \"Patience\": number 1e+39 is out of range -3.4028235e+38 to 3.4028235e+38"},
    };
    // Each case starts with a machine holding only Sprint and must end the same. This holds even
    // for the StartState case, where the "States" array itself was valid.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        SM::StateMachine machine;
        machine.add_state(std::make_unique<Sprint>());
        try {
            machine.read_json(parse(c.json));
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        ASSERT_EQ(machine.states().size(), 1u);
        EXPECT_EQ(&machine.states()[0]->type(), &Sprint::TYPE);
    }
}

} // namespace
