#pragma once

#include <corvane/event/event_listener.h>
#include <corvane/event/member_function_handler.h>

#include <cstddef>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace core {
class GameObject;
}

namespace event {

namespace detail {
// The hash of an event type, worked out once: type hashes go over the type's whole name.
template <class E>
std::size_t type_hash()
{
    static const std::size_t hash = typeid(E).hash_code();
    return hash;
}
} // namespace detail

// The subscriptions of one game object: per event type, an ordered list of handler
// functions. Delivery is synchronous and in subscription order.
//
// Lists stay consistent while they are being delivered: a handler may unregister itself or
// any other, subscribe new ones (they run from the next raise), or destroy this handler.
class CORVANE_API EventHandler : public IEventListener {
public:
    EventHandler() = default;
    explicit EventHandler(core::GameObject* owner) : mOwner(owner) {}
    ~EventHandler() override;
    EventHandler(const EventHandler&) = delete;
    EventHandler& operator=(const EventHandler&) = delete;

    // Subscribes instance->function to events of type E. Also makes dispatched events reach
    // this handler. Subscribing an equal handler twice keeps one, so it runs once per raise.
    template <class C, class E>
    void register_handler(void (C::*function)(const E&), C* instance)
    {
        add_function(typeid(E), MemberFunctionHandler<C, E>(function, instance));
    }
    // Stores a copy of the function under the event type.
    void add_function(std::type_index type, const HandlerFunction& function);

    // Removes the stored handler that equals the given one; nothing when none does.
    void unregister_function(std::type_index type, const HandlerFunction& function);
    template <class C, class E>
    void unregister_handler(void (C::*function)(const E&), C* instance)
    {
        unregister_function(typeid(E), MemberFunctionHandler<C, E>(function, instance));
    }

    // Delivers the event to this object's handlers of that type, once each.
    void handle(const Event& event, std::type_index type) { handle(event, type, type.hash_code()); }
    template <class E>
    void handle(const E& event)
    {
        handle(event, typeid(E), detail::type_hash<E>());
    }
    // The same, with the type's hash already known. Inline: most raises (a contact, every frame)
    // find no subscription here.
    void handle(const Event& event, std::type_index type, std::size_t hash)
    {
        for (std::size_t i = 0; i < mHandlers.size(); ++i)
            if (mHandlers[i].hash == hash && mHandlers[i].type == type) {
                deliver(event, i);
                return;
            }
    }

    // Makes event::dispatcher::dispatch reach this handler; harmless when it already does.
    void register_this_handler_in_event_dispatcher_if_necessary();

    // Drops every subscription of every event type.
    void disconnect_all() override;

    // Live subscriptions to one event type.
    std::size_t handler_count(std::type_index type) const;
    bool has_handlers() const;
    // False when no event type has subscriptions here, so that a raise can be skipped cheaply
    // (an emptied type may still count until the next compaction).
    bool has_subscriptions() const { return !mHandlers.empty(); }
    core::GameObject* owner() const { return mOwner; }

private:
    // A removed entry stays as a null slot until no delivery walks the list.
    using HandlerList = std::vector<std::unique_ptr<HandlerFunction>>;
    // The subscriptions to one event type; an object has few types, so a flat list finds them.
    struct Subscriptions {
        std::type_index type;
        std::size_t hash;
        HandlerList list;
        // The list's first function, or null: most types have one subscriber here, and a delivery
        // then reaches it without reading the list.
        HandlerFunction* first = nullptr;

        void note_first() { first = list.empty() ? nullptr : list.front().get(); }
    };

    struct DeliveryScope;
    void compact();
    // Runs the subscriptions at an index of mHandlers.
    void deliver(const Event& event, std::size_t index);
    // The subscriptions to a type, or null.
    Subscriptions* find(std::type_index type, std::size_t hash);
    const Subscriptions* find(std::type_index type) const;

    core::GameObject* mOwner = nullptr;
    // Entries only go outside deliveries, so an index stays valid during one.
    std::vector<Subscriptions> mHandlers;
    // Functions removed during a delivery; freed when the outermost delivery ends.
    std::vector<std::unique_ptr<HandlerFunction>> mRemoved;
    int mDeliveryDepth = 0;
    bool mHasRemoved = false;
    // The delivery running now, innermost first: it notices when a handler destroys this object.
    DeliveryScope* mInnermostScope = nullptr;
};

} // namespace event
