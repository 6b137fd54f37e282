/*
 * Gives a state its machine, owning object and space. Where a reference is asked for, a state with
 * no machine, or a machine with no owner yet, throws std::logic_error; owner_object returns null
 * instead.
 */
#include <corvane/core/game_object.h>
#include <corvane/sm/state.h>
#include <corvane/sm/state_machine.h>

#include <stdexcept>

namespace SM {

const rtti::Type State::TYPE{"State", typeid(State), nullptr};

StateMachine& State::machine() const
{
    if (!mMachine)
        throw std::logic_error("SM::State: the state belongs to no machine");
    return *mMachine;
}

core::GameObject* State::owner_object() const
{
    return mMachine ? mMachine->owner_object() : nullptr;
}

core::GameObject& State::owner() const
{
    core::GameObject* object = owner_object();
    if (!object)
        throw std::logic_error("SM::State: the machine is not initialised yet");
    return *object;
}

space::Space& State::space() const
{
    return owner().space();
}

} // namespace SM
