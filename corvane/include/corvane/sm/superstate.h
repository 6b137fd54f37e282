#pragma once

#include <corvane/property/traits.h>
#include <corvane/sm/state.h>
#include <corvane/sm/state_machine.h>

namespace SM {

// A state that runs a machine of its own. Entering it starts the inner machine over from
// its initial state; leaving it exits the inner current state.
class CORVANE_API Superstate : public State {
public:
    static const rtti::Type TYPE;
    const rtti::Type& type() const override { return TYPE; }

    Superstate();
    Superstate(const Superstate& other);
    Superstate& operator=(const Superstate& other);
    Superstate(Superstate&& other) noexcept;
    Superstate& operator=(Superstate&& other) noexcept;

    // Initialises the inner states (none is entered yet).
    void initialize() override;
    // Enters the inner machine's initial state (exiting its current one if it still runs).
    void enter() override;
    // Runs the inner machine's update.
    void update() override;
    // Exits the inner machine's current state.
    void exit() override;

    StateMachine& inner_machine() { return mInner; }
    const StateMachine& inner_machine() const { return mInner; }

    void from_json(const Json::Value& value) override;
    void to_json(Json::Value& value) const override;
    bool to_gui(const char* label = nullptr) override;

private:
    StateMachine mInner;
};

} // namespace SM

namespace property {
// Derived superstates write their inner states flat into their own object (base entry
// "Superstate").
template <>
struct CORVANE_API PropertyTraits<SM::Superstate> {
    static void from_json(const Json::Value& value, SM::Superstate& out);
    static void to_json(Json::Value& value, const SM::Superstate& in);
    static bool to_gui(SM::Superstate& value, const char* label);
};
} // namespace property
