#include "flow/play_pause.h"

#include <corvane/space/space.h>

#include <unordered_map>

namespace {

// Only spaces with holds have an entry, so a space that is gone leaves none behind.
std::unordered_map<const space::Space*, int>& holds()
{
    static std::unordered_map<const space::Space*, int> per_space;
    return per_space;
}

} // namespace

void hold_pause(space::Space& space)
{
    ++holds()[&space];
    space.pause().set_pause(true);
}

void release_pause(space::Space& space)
{
    const auto entry = holds().find(&space);
    if (entry == holds().end())
        return;
    if (--entry->second > 0)
        return;
    holds().erase(entry);
    space.pause().set_pause(false);
}

int pause_holds(const space::Space& space)
{
    const auto entry = holds().find(&space);
    return entry == holds().end() ? 0 : entry->second;
}
