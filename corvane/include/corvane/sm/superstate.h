#pragma once

#include <corvane/property/traits.h>
#include <corvane/sm/state.h>
#include <corvane/sm/state_machine.h>

namespace SM {

// A state that runs a machine of its own. Leaving it keeps the inner machine where it is:
// the inner state is neither exited nor updated while the superstate waits, and entering the
// superstate again resumes it. The first entry starts the inner machine from its initial
// state. Changes made to the inner machine meanwhile take effect at once, as on any machine.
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
    // Resumes the inner machine, or starts it from its initial state when nothing runs there.
    void enter() override;
    // Runs the inner machine's update.
    void update() override;
    // Leaves the inner machine as it is.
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
