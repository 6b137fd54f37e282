#pragma once

#include <corvane/property/serializable.h>
#include <corvane/rtti/type.h>

namespace core {
class GameObject;
}
namespace space {
class Space;
}

namespace SM {

class StateMachine;

// One state of a state machine. Level data creates states by type name; the machine calls
// initialize once, then enter, update (every frame while current) and exit.
class CORVANE_API State : public rtti::Base, public property::Serializable {
public:
    static const rtti::Type TYPE;
    const rtti::Type& type() const override { return TYPE; }

    // Once, when the machine is set up (before any state is entered).
    virtual void initialize() {}
    virtual void enter() {}
    // Every frame while this is the machine's current state.
    virtual void update() {}
    virtual void exit() {}

    // The machine that holds this state (for a superstate's inner states, the inner machine).
    StateMachine& machine() const;
    // The object of the machine's component; throws std::logic_error before the machine
    // is initialised.
    core::GameObject& owner() const;
    // The same object, or null while the state belongs to no initialised machine.
    core::GameObject* owner_object() const;
    space::Space& space() const;

    // Seconds since this state was last entered: 0 on enter and during the first update;
    // Time::dt is added after each update its machine runs (unless that update left the
    // state). So "time > limit" holds from the update after limit seconds have run.
    float time() const { return mTimeInState; }

private:
    friend class StateMachine;
    StateMachine* mMachine = nullptr;
    float mTimeInState = 0.0f;
};

} // namespace SM
