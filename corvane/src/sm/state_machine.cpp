/*
 * Keeps a list of owned states with an initial, current and previous one, and runs them: switch_to
 * exits the current state and enters the next, and update runs the current one and adds the frame
 * time while it stays. Copies rebuild every state through its type's creator, while moves hand the
 * states over and point them at the new machine. read_json builds states from "States" and
 * "StartState", and write_json writes the same shape. A machine nested in a superstate reaches its
 * component through the superstate chain.
 */
#include <corvane/application/time.h>
#include <corvane/property/refusal.h>
#include <corvane/sm/state_machine.h>
#include <corvane/sm/superstate.h>

#include "../property/failing_key.h"

#include <imgui.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

namespace SM {

StateMachine::~StateMachine() = default;

// Only the states, and which of them is initial, are taken from other; its current and previous
// states are not carried over.
StateMachine::StateMachine(const StateMachine& other)
{
    copy_states_from(other);
}

StateMachine& StateMachine::operator=(const StateMachine& other)
{
    if (this != &other) {
        // The old states are exited and dropped first, so the copy does not add to them.
        clear();
        copy_states_from(other);
    }
    return *this;
}

StateMachine::StateMachine(StateMachine&& other) noexcept
    : mStates(std::move(other.mStates)), mInitial(other.mInitial), mCurrent(other.mCurrent),
      mPrevious(other.mPrevious), mRunning(other.mRunning), mOwner(other.mOwner)
{
    // The source keeps no pointers into the states it gave up, and adopt_states points each moved
    // state's mMachine at this machine.
    other.mInitial = other.mCurrent = other.mPrevious = nullptr;
    other.mRunning = false;
    adopt_states();
}

StateMachine& StateMachine::operator=(StateMachine&& other) noexcept
{
    if (this != &other) {
        mStates = std::move(other.mStates);
        mInitial = other.mInitial;
        mCurrent = other.mCurrent;
        mPrevious = other.mPrevious;
        mRunning = other.mRunning;
        mOwner = other.mOwner;
        other.mInitial = other.mCurrent = other.mPrevious = nullptr;
        other.mRunning = false;
        adopt_states();
    }
    return *this;
}

void StateMachine::copy_states_from(const StateMachine& other)
{
    for (const auto& state : other.mStates) {
        const rtti::Creator* creator = state->type().creator();
        if (!creator)
            throw std::logic_error(std::string("SM::StateMachine: cannot copy a state of type \"") +
                                   state->type().name() + "\" without a creator");
        rtti::Base* copy = creator->copy(creator->allocate(), *state);
        State& added = add_state(std::unique_ptr<State>(static_cast<State*>(copy)));
        // add_state has already made the first copy initial, so when no copy matches other's
        // initial state, the first state stays initial.
        if (state.get() == other.mInitial)
            mInitial = &added;
    }
}

void StateMachine::adopt_states()
{
    for (auto& state : mStates)
        state->mMachine = this;
}

State& StateMachine::add_state(std::unique_ptr<State> state)
{
    state->mMachine = this;
    mStates.push_back(std::move(state));
    // The first state added becomes the initial one until set_initial_state or read_json picks
    // another.
    if (!mInitial)
        mInitial = mStates.back().get();
    return *mStates.back();
}

bool StateMachine::set_initial_state(const rtti::Type& type)
{
    State* state = get_state(type);
    if (!state)
        return false;
    mInitial = state;
    return true;
}

State* StateMachine::get_initial_state() const
{
    return mInitial;
}

void StateMachine::clear()
{
    // The machine empties: a change the exiting state asks for has nowhere to go.
    leave_current(nullptr);
    mStates.clear();
    // Previous is cleared too, since it would point into the freed states.
    mInitial = mCurrent = mPrevious = nullptr;
}

void StateMachine::initialize(core::GameObject& owner)
{
    // The states are initialised with the owner set before reset enters the initial state, so
    // enter can reach owner().
    initialize_states(owner);
    reset();
}

void StateMachine::initialize_states(core::GameObject& owner)
{
    mOwner = &owner;
    for (const auto& state : mStates)
        state->initialize();
}

void StateMachine::update()
{
    if (!mCurrent || !mRunning)
        return;
    State* state = mCurrent;
    const unsigned entries = mEntries;
    state->update();
    // A state that changed away (or re-entered itself) starts its time over instead.
    if (mCurrent == state && mEntries == entries && mRunning)
        state->mTimeInState += Time::dt;
}

State* StateMachine::leave_current(State* target)
{
    mRequested = target;
    // Nothing is exited when no state runs, so a stopped or empty machine only hands back the
    // target.
    if (mCurrent && mRunning) {
        // Cleared first: the state is no longer running while it exits.
        mRunning = false;
        mExiting = true;
        // The guard clears mExiting even when exit throws, so later switches are not all taken as
        // requests made from inside an exit.
        struct ExitDone {
            bool& exiting;
            ~ExitDone() { exiting = false; }
        } done{mExiting};
        mCurrent->exit();
    }
    // This is read after exit, because a switch_to called from inside exit has replaced the target
    // in mRequested.
    State* requested = mRequested;
    mRequested = nullptr;
    return requested;
}

void StateMachine::switch_to(State* target)
{
    // Asked from inside an exit: the transition under way carries this request out instead,
    // so the last request wins and no state is entered without being exited.
    if (mExiting) {
        mRequested = target;
        return;
    }
    State* left = mCurrent;
    State* next = leave_current(target);
    // A null target leaves the old state exited and the machine stopped, with mCurrent still
    // pointing at it; exit_current works this way.
    if (!next)
        return;
    // Re-entering keeps the previous state, so change_back still leads away from it.
    if (left && left != next)
        mPrevious = left;
    mCurrent = next;
    mRunning = true;
    // The count lets update see that the same state was re-entered during its own update.
    ++mEntries;
    next->mTimeInState = 0.0f;
    // enter runs last, with the machine already pointing at it, so a switch it asks for exits it
    // at once.
    next->enter();
}

bool StateMachine::change_state(const rtti::Type& type)
{
    State* next = get_state(type);
    if (!next)
        return false;
    switch_to(next);
    return true;
}

bool StateMachine::change_back()
{
    if (!mPrevious)
        return false;
    // Going back is an ordinary change to the previous state's type: with A left for B,
    // change_back enters A and makes B previous.
    return change_state(mPrevious->type());
}

void StateMachine::reset()
{
    // A null initial state, as in an empty machine, just exits the current one.
    switch_to(mInitial);
}

void StateMachine::exit_current()
{
    switch_to(nullptr);
}

State* StateMachine::get_state(const rtti::Type& type) const
{
    for (const auto& state : mStates)
        if (&state->type() == &type)
            return state.get();
    return nullptr;
}

StateMachineComp* StateMachine::component()
{
    StateMachine* machine = this;
    // A machine inside a superstate has mSuperstate set; climbing to the outermost machine finds
    // the component that holds them all.
    while (machine->mSuperstate)
        machine = &machine->mSuperstate->machine();
    return machine->as_component();
}

namespace {

// Each failure message begins with where, such as "States"[2].
std::unique_ptr<State> create_state(const Json::Value& entry, const std::string& where)
{
    if (!entry.isObject())
        throw std::runtime_error(where + ": expected {\"type\": name, \"properties\": {...}}, found " +
                                 property::detail::json_kind(entry));
    const std::string name = entry["type"].isString() ? entry["type"].asString() : std::string();
    if (name.empty())
        throw std::runtime_error(where + ": a state needs a \"type\" name");
    const rtti::Type* type = rtti::Type::find(name);
    if (!type)
        throw std::runtime_error(where + ": unknown state type \"" + name + "\"");
    if (!type->is_derived_from(State::TYPE))
        throw std::runtime_error(where + ": type \"" + name + "\" is not a state");
    if (!type->creator())
        throw std::runtime_error(where + ": state type \"" + name + "\" cannot be created from data");
    // create returns a Base, and the is_derived_from check above is what the cast to State rests
    // on.
    std::unique_ptr<State> state(static_cast<State*>(type->creator()->create().release()));
    const Json::Value& properties = entry["properties"];
    if (!properties.isNull() && !properties.isObject())
        throw std::runtime_error(where + " \"" + name + "\" / \"properties\": expected an object, found " +
                                 property::detail::json_kind(properties));
    try {
        state->from_json(properties);
    } catch (const std::exception& error) {
        // The message adds the text failure_at_key builds from the failing properties after the
        // state's position and type name.
        throw std::runtime_error(where + " \"" + name + "\"" +
                                 property::detail::failure_at_key(*type, properties, error).told);
    }
    return state;
}

} // namespace

void StateMachine::read_json(const Json::Value& value)
{
    if (value.isNull())
        return;
    property::detail::expect_object(value);
    // Everything is read before anything changes, so bad data leaves the machine as it was.
    const Json::Value& states = value["States"];
    // A missing "States" keeps the current states, so "StartState" alone may pick another initial
    // one among them.
    const bool replace = !states.isNull();
    std::vector<std::unique_ptr<State>> created;
    if (replace) {
        if (!states.isArray())
            throw std::runtime_error(std::string("\"States\": expected an array of states, found ") +
                                     property::detail::json_kind(states));
        for (Json::ArrayIndex i = 0; i < states.size(); ++i)
            created.push_back(create_state(states[i], "\"States\"[" + std::to_string(i) + "]"));
    }
    const std::vector<std::unique_ptr<State>>& candidates = replace ? created : mStates;
    // Replacing the states makes the first new one initial unless "StartState" names another; an
    // empty list leaves none.
    State* initial = replace ? (created.empty() ? nullptr : created.front().get()) : mInitial;
    const Json::Value& start = value["StartState"];
    if (!start.isNull()) {
        if (!start.isString())
            throw std::runtime_error(std::string("\"StartState\": expected the name of a state, found ") +
                                     property::detail::json_kind(start));
        const std::string name = start.asString();
        auto found = std::find_if(candidates.begin(), candidates.end(),
                                  [&](const auto& state) { return name == state->type().name(); });
        if (found == candidates.end())
            throw std::runtime_error("\"StartState\": the machine holds no state \"" + name + "\"");
        initial = found->get();
    }
    if (replace) {
        // clear exits the running state before its states are freed.
        clear();
        for (auto& state : created)
            add_state(std::move(state));
    }
    // With no "States" and no "StartState", this writes back the same initial state.
    mInitial = initial;
}

void StateMachine::write_json(Json::Value& value) const
{
    // States are written in order with their type names, so read_json rebuilds them in the same
    // order.
    Json::Value& states = value["States"];
    states = Json::Value(Json::arrayValue);
    for (const auto& state : mStates) {
        Json::Value entry(Json::objectValue);
        entry["type"] = state->type().name();
        Json::Value& properties = entry["properties"];
        properties = Json::Value(Json::objectValue);
        state->to_json(properties);
        states.append(std::move(entry));
    }
    // A machine with no initial state writes no "StartState", which read_json then reads as the
    // first state.
    if (mInitial)
        value["StartState"] = mInitial->type().name();
}

bool StateMachine::show_gui(const char* label)
{
    if (label && !ImGui::TreeNodeEx(label, ImGuiTreeNodeFlags_DefaultOpen))
        return false;
    bool changed = false;
    // A closed "States" node still pops the outer label node it opened, which keeps ImGui's pushes
    // and pops even.
    if (!ImGui::TreeNodeEx("States", ImGuiTreeNodeFlags_DefaultOpen)) {
        if (label)
            ImGui::TreePop();
        return false;
    }
    for (const auto& state : mStates) {
        const bool current = state.get() == mCurrent;
        std::string label = state->type().name();
        if (current)
            label += " (current)";
        // Using the state's address as the ID keeps two states of the same type, which share a
        // label, apart in ImGui.
        ImGui::PushID(state.get());
        changed |= state->to_gui(label.c_str());
        ImGui::PopID();
    }
    ImGui::TreePop();
    if (label)
        ImGui::TreePop();
    return changed;
}

} // namespace SM
