#pragma once

#include <corvane/core/block_pool.h>
#include <corvane/event/event.h>

#include <cstddef>
#include <memory>
#include <typeindex>

namespace event {

// One subscription: something callable with an event of one type. States subscribe on entry and
// leave on exit, again and again: the memory of a subscription that ends serves the next one.
class CORVANE_API HandlerFunction : public core::detail::Pooled {
public:
    virtual ~HandlerFunction() = default;

    // Runs the subscription with an event of the handled type.
    virtual void call(const Event& event) = 0;
    virtual std::type_index handled_type() const = 0;
    // True when the subscription calls a member function on an instance.
    virtual bool is_member_function() const = 0;
    // The class whose member function runs.
    virtual std::type_index owner_type() const = 0;
    // True when the other subscription runs the same function on the same instance.
    virtual bool equals(const HandlerFunction& other) const = 0;
    virtual void* instance() const = 0;

    // An owned copy; handler lists store copies of what they are given.
    virtual std::unique_ptr<HandlerFunction> clone() const = 0;
};

} // namespace event
