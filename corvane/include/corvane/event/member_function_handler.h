#pragma once

#include <corvane/core/component.h>
#include <corvane/core/object_ptr.h>
#include <corvane/event/handler_function.h>
#include <corvane/sm/state.h>

#include <type_traits>
#include <typeinfo>

namespace event {

namespace detail {
// The object whose death ends a component's or a state's life; empty for other classes.
template <class C>
core::ObjectPtr object_of(C* instance)
{
    if constexpr (std::is_base_of_v<core::Component, C>)
        return instance ? core::ObjectPtr(&instance->owner()) : core::ObjectPtr();
    else if constexpr (std::is_base_of_v<SM::State, C>)
        return instance ? core::ObjectPtr(instance->owner_object()) : core::ObjectPtr();
    else
        return core::ObjectPtr();
}
} // namespace detail

// A member function of C taking const E&, bound to one instance of C.
//
// A subscription may sit on another object's handler (a pick sensor listens to the
// destruction of what it carries). When the instance is a component or a state, the handler
// remembers the instance's object and stops calling once that object is gone, so such a
// subscription never reaches a destroyed instance.
template <class C, class E>
class MemberFunctionHandler final : public HandlerFunction {
public:
    using Function = void (C::*)(const E&);

    MemberFunctionHandler(Function function, C* instance)
        : mFunction(function), mInstance(instance), mInstanceObject(detail::object_of(instance)),
          mGuarded(static_cast<bool>(mInstanceObject))
    {
    }

    void call(const Event& event) override
    {
        if (mGuarded && !mInstanceObject)
            return;
        (mInstance->*mFunction)(static_cast<const E&>(event));
    }
    std::type_index handled_type() const override { return typeid(E); }
    bool is_member_function() const override { return true; }
    std::type_index owner_type() const override { return typeid(C); }
    bool equals(const HandlerFunction& other) const override
    {
        const auto* same = dynamic_cast<const MemberFunctionHandler*>(&other);
        // Member pointer equality also compares the this-adjustment.
        return same != nullptr && same->mFunction == mFunction && same->mInstance == mInstance;
    }
    void* instance() const override { return mInstance; }
    std::unique_ptr<HandlerFunction> clone() const override
    {
        return std::make_unique<MemberFunctionHandler>(*this);
    }

    Function function() const { return mFunction; }

private:
    Function mFunction;
    C* mInstance;
    core::ObjectPtr mInstanceObject;
    bool mGuarded; // false when the instance had no object to watch
};

} // namespace event
