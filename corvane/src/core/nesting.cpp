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

MakingScope* innermost = nullptr;
int depth = 0;

} // namespace

std::string chain_name(const GameObject* object)
{
    if (!object)
        return "(gone)";
    if (!object->archetype().empty())
        return object->archetype();
    return resource::quoted_text(object->name());
}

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

MakingScope::MakingScope(const GameObject& object) : mOuter(innermost), mObject(object.self())
{
    innermost = this;
    ++depth;
}

MakingScope::~MakingScope()
{
    innermost = mOuter;
    --depth;
}

void MakingScope::note_spawn(const resource::IResource& archetype)
{
    if (depth < MAX_SPAWN_NESTING)
        return;
    std::vector<std::string> names;
    for (const MakingScope* scope = innermost; scope; scope = scope->mOuter)
        names.push_back(chain_name(scope->mObject.get()));
    std::reverse(names.begin(), names.end());
    names.push_back(archetype.get_key());
    throw std::runtime_error(resource::display_name(resource::manager::data_folder() / archetype.file()) +
                             ": spawns inside spawns nest more than " + std::to_string(MAX_SPAWN_NESTING) +
                             " deep, through archetypes " + chain_text(names));
}

} // namespace core::detail
