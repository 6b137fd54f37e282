/*
 * Makes a state that holds its own inner state machine: entering resumes or starts it, updates run
 * it, exit leaves it paused, and its JSON and GUI are the inner machine's. Each constructor points
 * the inner machine's mSuperstate back at this superstate, so inner states can climb to the
 * component.
 */
#include <corvane/sm/superstate.h>

namespace SM {

const rtti::Type Superstate::TYPE{"Superstate", typeid(Superstate), &State::TYPE};

Superstate::Superstate()
{
    mInner.mSuperstate = this;
}

Superstate::Superstate(const Superstate& other) : State(other), mInner(other.mInner)
{
    mInner.mSuperstate = this;
}

Superstate& Superstate::operator=(const Superstate& other)
{
    State::operator=(other);
    // StateMachine's assignments leave mSuperstate untouched, so it still points here.
    mInner = other.mInner;
    return *this;
}

Superstate::Superstate(Superstate&& other) noexcept : State(std::move(other)), mInner(std::move(other.mInner))
{
    mInner.mSuperstate = this;
}

Superstate& Superstate::operator=(Superstate&& other) noexcept
{
    State::operator=(std::move(other));
    mInner = std::move(other.mInner);
    return *this;
}

void Superstate::initialize()
{
    // Only the inner states are initialised here; the inner machine is not reset, so the first
    // entry into the superstate is what starts it.
    mInner.initialize_states(owner());
}

void Superstate::enter()
{
    // Resumes where the inner machine was left; the first entry starts it.
    if (!mInner.is_running())
        mInner.reset();
}

void Superstate::update()
{
    mInner.update();
}

void Superstate::exit()
{
    // The inner state stays current, without updates, until the superstate is entered again.
}

void Superstate::from_json(const Json::Value& value)
{
    property::PropertyTraits<Superstate>::from_json(value, *this);
}

void Superstate::to_json(Json::Value& value) const
{
    property::PropertyTraits<Superstate>::to_json(value, *this);
}

bool Superstate::to_gui(const char* label)
{
    return property::PropertyTraits<Superstate>::to_gui(*this, label);
}

} // namespace SM

namespace property {

void PropertyTraits<SM::Superstate>::from_json(const Json::Value& value, SM::Superstate& out)
{
    out.inner_machine().read_json(value);
}

void PropertyTraits<SM::Superstate>::to_json(Json::Value& value, const SM::Superstate& in)
{
    in.inner_machine().write_json(value);
}

bool PropertyTraits<SM::Superstate>::to_gui(SM::Superstate& value, const char* label)
{
    return value.inner_machine().show_gui(label);
}

} // namespace property
