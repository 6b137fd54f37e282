/*
 * Makes a state machine a component: initialize hands it the owning object and starts it, and
 * update runs it each frame. The JSON and GUI members go through PropertyTraits, which pass
 * straight on to the machine's read_json, write_json and show_gui.
 */
#include <corvane/sm/state_machine_comp.h>

namespace SM {

// Data creates only the derived machines.
const rtti::Type StateMachineComp::TYPE{"StateMachineComp", typeid(StateMachineComp), &core::Component::TYPE};

void StateMachineComp::initialize()
{
    // owner() must be ready here, since the states are initialised and the initial state is
    // entered at once.
    StateMachine::initialize(owner());
}

void StateMachineComp::update()
{
    StateMachine::update();
}

void StateMachineComp::from_json(const Json::Value& value)
{
    property::PropertyTraits<StateMachineComp>::from_json(value, *this);
}

void StateMachineComp::to_json(Json::Value& value) const
{
    property::PropertyTraits<StateMachineComp>::to_json(value, *this);
}

bool StateMachineComp::to_gui(const char* label)
{
    return property::PropertyTraits<StateMachineComp>::to_gui(*this, label);
}

} // namespace SM

namespace property {

void PropertyTraits<SM::StateMachineComp>::from_json(const Json::Value& value, SM::StateMachineComp& out)
{
    out.read_json(value);
}

void PropertyTraits<SM::StateMachineComp>::to_json(Json::Value& value, const SM::StateMachineComp& in)
{
    in.write_json(value);
}

bool PropertyTraits<SM::StateMachineComp>::to_gui(SM::StateMachineComp& value, const char* label)
{
    return value.show_gui(label);
}

} // namespace property
