#include <corvane/event/dispatcher.h>
#include <corvane/event/event_handler.h>

#include <corvane/core/game_object.h>
#include <corvane/resource/json_file.h>

#include "../core/nesting.h"
#include "../core/object_registry.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace event {

namespace {

// Deliveries inside deliveries, over all handlers: a handler that hands its event on (or
// raises another) to an object whose handler hands one back nests a delivery deeper each
// time, and data can pair two such objects (two sensors that carry each other). Far beyond any
// real play, whose deepest deliveries are a few levels, and well within the stack.
constexpr int MAX_DELIVERY_NESTING = 64;

core::detail::Nesting deliveries;

std::string quoted_name(const core::GameObject& object)
{
    return resource::quoted_text(object.name());
}

[[noreturn]] void refuse_nested_delivery(const core::GameObject* target)
{
    std::vector<std::string> names = deliveries.names(quoted_name);
    names.push_back(target ? quoted_name(*target) : "(no object)");
    const std::string place = !target                   ? "an event handler"
                              : target->source().empty() ? "object " + quoted_name(*target)
                                                         : target->source();
    throw std::runtime_error(place + ": events handed on inside events nest more than " +
                             std::to_string(MAX_DELIVERY_NESTING) + " deep, through objects " +
                             core::detail::chain_text(names));
}

} // namespace

// Marks a delivery in progress; the outermost one frees what was removed meanwhile, unless
// a handler destroyed the event handler. The scopes of nested deliveries form a list on the
// stack, which the handler's destructor walks to tell each one.
struct EventHandler::DeliveryScope {
    explicit DeliveryScope(EventHandler& handler) : owner(handler), outer(handler.mInnermostScope)
    {
        owner.mInnermostScope = this;
        ++owner.mDeliveryDepth;
    }
    ~DeliveryScope()
    {
        if (!alive)
            return;
        owner.mInnermostScope = outer;
        if (--owner.mDeliveryDepth == 0 && owner.mHasRemoved)
            owner.compact();
    }
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;

    EventHandler& owner;
    DeliveryScope* const outer;
    bool alive = true; // false once the handler is destroyed
};

EventHandler::~EventHandler()
{
    for (DeliveryScope* scope = mInnermostScope; scope; scope = scope->outer)
        scope->alive = false;
    dispatcher::remove(*this);
}

EventHandler::Subscriptions* EventHandler::find(std::type_index type, std::size_t hash)
{
    for (Subscriptions& entry : mHandlers)
        if (entry.hash == hash && entry.type == type)
            return &entry;
    return nullptr;
}

const EventHandler::Subscriptions* EventHandler::find(std::type_index type) const
{
    return const_cast<EventHandler*>(this)->find(type, type.hash_code());
}

void EventHandler::add_function(std::type_index type, const HandlerFunction& function)
{
    Subscriptions* entry = find(type, type.hash_code());
    if (!entry) {
        if (mHandlers.empty())
            core::detail::note(core::detail::Change::listening);
        entry = &mHandlers.emplace_back(Subscriptions{type, type.hash_code(), {}});
    }
    HandlerList& list = entry->list;
    // A second equal subscription (a state subscribing on every enter) would run twice.
    for (const auto& stored : list)
        if (stored && stored->equals(function))
            return;
    list.push_back(function.clone());
    entry->note_first();
    register_this_handler_in_event_dispatcher_if_necessary();
}

void EventHandler::unregister_function(std::type_index type, const HandlerFunction& function)
{
    Subscriptions* entry = find(type, type.hash_code());
    if (!entry)
        return;
    HandlerList& list = entry->list;
    auto stored = std::find_if(list.begin(), list.end(), [&](const auto& h) { return h && h->equals(function); });
    if (stored == list.end())
        return;
    if (mDeliveryDepth > 0) {
        // The function may be running right now: keep it alive until the delivery ends.
        mRemoved.push_back(std::move(*stored));
        mHasRemoved = true;
    } else {
        list.erase(stored);
    }
    entry->note_first();
}

void EventHandler::deliver(const Event& event, std::size_t index)
{
    // Read through the index: handlers may subscribe other types, which moves the entries.
    // Handlers appended during this delivery run from the next raise.
    const std::size_t count = mHandlers[index].list.size();
    if (deliveries.depth() >= MAX_DELIVERY_NESTING)
        refuse_nested_delivery(mOwner);
    const core::detail::Nesting::Scope nesting(deliveries, mOwner);
    DeliveryScope scope(*this);
    for (std::size_t i = 0; i < count; ++i) {
        HandlerFunction* function = i == 0 ? mHandlers[index].first : mHandlers[index].list[i].get();
        if (!function)
            continue;
        function->call(event);
        if (!scope.alive)
            return;
    }
}

void EventHandler::register_this_handler_in_event_dispatcher_if_necessary()
{
    dispatcher::add(*this);
}

void EventHandler::disconnect_all()
{
    if (mDeliveryDepth > 0) {
        for (Subscriptions& entry : mHandlers) {
            for (auto& function : entry.list)
                if (function)
                    mRemoved.push_back(std::move(function));
            entry.note_first();
        }
        mHasRemoved = true;
    } else {
        if (!mHandlers.empty())
            core::detail::note(core::detail::Change::listening);
        mHandlers.clear();
    }
    dispatcher::remove(*this);
}

std::size_t EventHandler::handler_count(std::type_index type) const
{
    const Subscriptions* entry = find(type);
    if (!entry)
        return 0;
    return static_cast<std::size_t>(
        std::count_if(entry->list.begin(), entry->list.end(), [](const auto& h) { return h != nullptr; }));
}

bool EventHandler::has_handlers() const
{
    return std::any_of(mHandlers.begin(), mHandlers.end(), [](const Subscriptions& entry) {
        return std::any_of(entry.list.begin(), entry.list.end(), [](const auto& h) { return h != nullptr; });
    });
}

void EventHandler::compact()
{
    for (Subscriptions& entry : mHandlers) {
        std::erase(entry.list, nullptr);
        entry.note_first();
    }
    mRemoved.clear();
    mHasRemoved = false;
}

} // namespace event
