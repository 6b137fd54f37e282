#include "nesting.h"

#include <corvane/core/game_object.h>
#include <corvane/resource/json_file.h>
#include <corvane/resource/manager.h>
#include <corvane/resource/resource.h>

#include <algorithm>
#include <stdexcept>

namespace core::detail {

namespace {

// Far beyond any real play, whose deepest spawns inside spawns are a few levels, and well
// within the stack of the calls that each level takes.
constexpr int MAX_SPAWN_NESTING = 64;
// The longest cycle of names that chain_text tells once.
constexpr std::size_t MAX_CYCLE = 4;

Nesting making;

// Objects in a chain of spawns go by the archetype they were placed or spawned as, else by
// their name in quotes.
std::string kind_of(const GameObject& object)
{
    return object.archetype().empty() ? resource::quoted_text(object.name()) : object.archetype();
}

} // namespace

std::string chain_text(const std::vector<std::string>& names)
{
    const auto same = [&](std::size_t a, std::size_t b, std::size_t length) {
        for (std::size_t k = 0; k < length; ++k)
            if (names[a + k] != names[b + k])
                return false;
        return true;
    };
    std::string text;
    std::size_t i = 0;
    while (i < names.size()) {
        // The shortest cycle starting here that repeats at once, and how often it does.
        std::size_t cycle = 1;
        std::size_t repeats = 1;
        for (std::size_t length = 1; length <= MAX_CYCLE && i + 2 * length <= names.size(); ++length) {
            std::size_t count = 1;
            while (i + (count + 1) * length <= names.size() && same(i, i + count * length, length))
                ++count;
            if (count > 1) {
                cycle = length;
                repeats = count;
                break;
            }
        }
        std::string part = names[i];
        for (std::size_t k = 1; k < cycle; ++k)
            part += " -> " + names[i + k];
        if (repeats > 1)
            part = (cycle > 1 ? "[" + part + "]" : part) + " (" + std::to_string(repeats) + " times)";
        text += (text.empty() ? "" : " -> ") + part;
        i += cycle * repeats;
    }
    return text;
}

Nesting::Scope::Scope(Nesting& nesting, const GameObject* object)
    : mNesting(nesting), mOuter(nesting.mInnermost), mObject(object ? object->self() : ObjectPtr()),
      mOwned(object != nullptr)
{
    nesting.mInnermost = this;
    ++nesting.mDepth;
}

Nesting::Scope::~Scope()
{
    mNesting.mInnermost = mOuter;
    --mNesting.mDepth;
}

std::vector<std::string> Nesting::names(std::string (*name)(const GameObject&)) const
{
    std::vector<std::string> names;
    for (const Scope* scope = mInnermost; scope; scope = scope->mOuter) {
        const GameObject* object = scope->mObject.get();
        names.push_back(object ? name(*object) : scope->mOwned ? "(gone)" : "(no object)");
    }
    std::reverse(names.begin(), names.end());
    return names;
}

MakingScope::MakingScope(const GameObject& object) : mScope(making, &object) {}

void MakingScope::note_spawn(const resource::IResource& archetype)
{
    if (making.depth() < MAX_SPAWN_NESTING)
        return;
    std::vector<std::string> names = making.names(kind_of);
    names.push_back(archetype.get_key());
    throw std::runtime_error(resource::display_name(resource::manager::data_folder() / archetype.file()) +
                             ": spawns inside spawns nest more than " + std::to_string(MAX_SPAWN_NESTING) +
                             " deep, through archetypes " + chain_text(names));
}

} // namespace core::detail
