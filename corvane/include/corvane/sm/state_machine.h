#pragma once

#include <corvane/sm/state.h>

#include <json/value.h>

#include <memory>
#include <vector>

namespace SM {

class Superstate;
class StateMachineComp;

// Owns states (in data order) and runs one of them at a time. Changes are synchronous: the
// current state exits and the new one enters inside change_state.
class CORVANE_API StateMachine {
public:
    StateMachine() = default;
    virtual ~StateMachine();
    // Copies hold copies of the states, not yet initialised (archetype copies).
    StateMachine(const StateMachine& other);
    StateMachine& operator=(const StateMachine& other);
    StateMachine(StateMachine&& other) noexcept;
    StateMachine& operator=(StateMachine&& other) noexcept;

    // Appends a state; the first one added is the initial state unless set_initial_state
    // names another.
    State& add_state(std::unique_ptr<State> state);
    // Makes the state of exactly this type the one that initialize and reset enter; false
    // (and no change) when the machine has none.
    bool set_initial_state(const rtti::Type& type);
    State* get_initial_state() const;
    const std::vector<std::unique_ptr<State>>& states() const { return mStates; }
    // Removes every state (exiting the current one first).
    void clear();

    // Initialises every state in order, then enters the initial one.
    void initialize(core::GameObject& owner);
    // Initialises every state without entering any (a superstate's inner machine waits for
    // its superstate to be entered).
    void initialize_states(core::GameObject& owner);

    // Runs the current state's update, then adds Time::dt to its time.
    void update();

    // Exits the current state and enters the state of exactly this type, inside the call.
    // Changing to the current state exits and re-enters it. When the machine holds no state
    // of that type nothing changes and the result is false. A change (or reset, or
    // exit_current) asked for while the current state exits replaces the one under way: the
    // last request wins, and every state entered is exited once before another is entered.
    bool change_state(const rtti::Type& type);
    template <class T>
    bool change_state()
    {
        return change_state(T::TYPE);
    }
    // Changes to the state the machine was in before the last change; false when none.
    bool change_back();
    // Exits the current state and enters the initial one.
    void reset();
    // Exits the current state without entering another; reset or change_state start again.
    void exit_current();

    // The state of exactly this type, or null.
    State* get_state(const rtti::Type& type) const;
    template <class T>
    T* get_state() const
    {
        return static_cast<T*>(get_state(T::TYPE));
    }
    State* get_current_state() const { return mCurrent; }
    State* get_previous_state() const { return mPrevious; }
    // True between a state's enter and its exit.
    bool is_running() const { return mRunning; }

    // The object the machine belongs to; null before initialize.
    core::GameObject* owner_object() const { return mOwner; }
    // The superstate whose inner machine this is, or null for a component's machine.
    Superstate* superstate() const { return mSuperstate; }
    // The component at the top of the chain of machines, or null.
    StateMachineComp* component();

    // The engine's JSON form, flat in the owner's object: "States": [{"type": name,
    // "properties": {...}}, ...] in order, and "StartState": the initial state's type name.
    // Reading "States" replaces the states; a missing key keeps them. Unknown or
    // creator-less types throw std::runtime_error naming the key and the name.
    void read_json(const Json::Value& value);
    void write_json(Json::Value& value) const;
    // The inspector: one row per state; a label opens a tree node around them.
    bool show_gui(const char* label = nullptr);

protected:
    // The component that is this machine; null for plain machines.
    virtual StateMachineComp* as_component() { return nullptr; }

private:
    friend class Superstate;
    void copy_states_from(const StateMachine& other);
    void adopt_states();
    // Exits the current state (when running) and enters the target; null only stops.
    void switch_to(State* target);
    // Exits the current state (when running); the target, or what its exit asked for instead.
    State* leave_current(State* target);

    std::vector<std::unique_ptr<State>> mStates;
    State* mInitial = nullptr;
    State* mCurrent = nullptr;
    State* mPrevious = nullptr;
    bool mRunning = false;
    bool mExiting = false;         // the current state's exit runs
    State* mRequested = nullptr;   // where the transition under way goes; null stops
    unsigned mEntries = 0; // counts enters, so update notices a re-entry
    core::GameObject* mOwner = nullptr;
    Superstate* mSuperstate = nullptr;
};

} // namespace SM
