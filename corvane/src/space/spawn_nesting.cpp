#include "spawn_nesting.h"

#include <corvane/resource/json_file.h>
#include <corvane/resource/manager.h>
#include <corvane/resource/resource.h>

#include <stdexcept>
#include <vector>

namespace space::detail {

namespace {

// Far beyond any real play, whose deepest spawns inside spawns are a few levels, and well
// within the stack of the calls that each level takes.
constexpr int MAX_SPAWN_NESTING = 64;

SpawnScope* innermost = nullptr;

} // namespace

SpawnScope::SpawnScope() : mOuter(innermost)
{
    innermost = this;
}

SpawnScope::~SpawnScope()
{
    innermost = mOuter;
}

void SpawnScope::note_spawn(const resource::IResource& archetype)
{
    // The running scope's own earlier spawn is a sibling of this one, not an ancestor.
    const SpawnScope* outer = innermost ? innermost->mOuter : nullptr;
    int nesting = 1;
    for (const SpawnScope* scope = outer; scope; scope = scope->mOuter)
        nesting += scope->mSpawned ? 1 : 0;
    if (nesting > MAX_SPAWN_NESTING) {
        std::vector<const std::string*> chain;
        for (const SpawnScope* scope = outer; scope; scope = scope->mOuter)
            if (scope->mSpawned)
                chain.push_back(scope->mSpawned);
        std::string text;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            text += **it + " -> ";
        throw std::runtime_error(resource::display_name(resource::manager::data_folder() / archetype.file()) +
                                 ": spawns inside spawns nest more than " + std::to_string(MAX_SPAWN_NESTING) +
                                 " deep, through archetypes " + text + archetype.get_key());
    }
    if (innermost)
        innermost->mSpawned = &archetype.get_key();
}

} // namespace space::detail
