#pragma once

#include <corvane/core/component.h>
#include <corvane/property/traits.h>
#include <corvane/sm/state_machine.h>

namespace SM {

// A component that is a state machine; data creates the derived machines, whose states come
// from the "States" of their JSON object. A state reaches it through its machine.
class CORVANE_API StateMachineComp : public core::Component, public StateMachine {
public:
    static const rtti::Type TYPE;
    const rtti::Type& type() const override { return TYPE; }

    // Initialises every state, then enters the initial one.
    void initialize() override;
    // Runs the current state (see StateMachine::update).
    void update() override;

    StateMachine& machine() { return *this; }
    const StateMachine& machine() const { return *this; }

    void from_json(const Json::Value& value) override;
    void to_json(Json::Value& value) const override;
    bool to_gui(const char* label = nullptr) override;

protected:
    StateMachineComp* as_component() override { return this; }
};

} // namespace SM

namespace property {
// Derived machines write the states flat into their own object (base entry
// "StateMachineComp").
template <>
struct CORVANE_API PropertyTraits<SM::StateMachineComp> {
    static void from_json(const Json::Value& value, SM::StateMachineComp& out);
    static void to_json(Json::Value& value, const SM::StateMachineComp& in);
    static bool to_gui(SM::StateMachineComp& value, const char* label);
};
} // namespace property
