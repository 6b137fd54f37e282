#include <corvane/event/dispatcher.h>
#include <corvane/event/event_handler.h>

#include <algorithm>
#include <vector>

namespace event::dispatcher {
namespace {

// Registered handlers in registration order. A handler removed during a dispatch leaves a
// null slot, dropped when no dispatch walks the list any more.
struct Registry {
    std::vector<EventHandler*> handlers;
    int dispatch_depth = 0;
    bool has_holes = false;
};

// Never destroyed: event handlers of static objects may unregister during exit.
Registry& registry()
{
    static Registry* instance = new Registry;
    return *instance;
}

void compact(Registry& reg)
{
    std::erase(reg.handlers, nullptr);
    reg.has_holes = false;
}

} // namespace

void dispatch(const Event& event, std::type_index type)
{
    Registry& reg = registry();
    // Handlers registered during this dispatch get the next one.
    const std::size_t count = reg.handlers.size();
    ++reg.dispatch_depth;
    struct Leave {
        Registry& reg;
        ~Leave()
        {
            if (--reg.dispatch_depth == 0 && reg.has_holes)
                compact(reg);
        }
    } leave{reg};
    const std::size_t hash = type.hash_code();
    for (std::size_t i = 0; i < count; ++i)
        if (EventHandler* handler = reg.handlers[i])
            handler->handle(event, type, hash);
}

void add(EventHandler& handler)
{
    Registry& reg = registry();
    if (std::find(reg.handlers.begin(), reg.handlers.end(), &handler) == reg.handlers.end())
        reg.handlers.push_back(&handler);
}

void remove(EventHandler& handler)
{
    Registry& reg = registry();
    auto found = std::find(reg.handlers.begin(), reg.handlers.end(), &handler);
    if (found == reg.handlers.end())
        return;
    if (reg.dispatch_depth > 0) {
        *found = nullptr;
        reg.has_holes = true;
    } else {
        reg.handlers.erase(found);
    }
}

bool contains(const EventHandler& handler)
{
    const Registry& reg = registry();
    return std::find(reg.handlers.begin(), reg.handlers.end(), &handler) != reg.handlers.end();
}

} // namespace event::dispatcher
