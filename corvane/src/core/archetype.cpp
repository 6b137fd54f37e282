/*
 * Loads an archetype's JSON object and caches the resolved description its spawns use. Each cache
 * records the global load count it was built at. Any archetype load then makes every cache stale,
 * and it is rebuilt on next use. spawn_description and spawns_with both go through spawn_resolved,
 * so all three see the same cache.
 */
#include <corvane/core/archetype.h>

#include <corvane/resource/json_file.h>
#include <corvane/resource/manager.h>
#include <corvane/rtti/type.h>

#include "../space/object_description.h"

#include <stdexcept>

namespace core {

const rtti::Type Archetype::TYPE{"Archetype", typeid(Archetype), nullptr};

namespace {
// Every archetype load counts, so that descriptions resolved before it are resolved again.
std::uint64_t archetype_loads = 1;
} // namespace

void Archetype::load(const std::filesystem::path& file)
{
    Json::Value data = resource::read_json_file(file);
    // A file that is not an object throws before mData changes, so the previous data stays.
    if (!data.isObject())
        throw std::runtime_error(resource::display_name(file) + ": an archetype is a JSON object");
    mData = std::move(data);
    ++archetype_loads;
}

std::shared_ptr<const space::detail::ResolvedDescription> Archetype::spawn_resolved()
{
    if (is_lazy_loaded())
        reload();
    // Resolved once: spawners make the same objects again and again.
    if (mSpawnLoads == archetype_loads)
        return mSpawnResolved;
    Json::Value description = mData;
    // An archetype without a name is named by its resource key.
    if (!description.isMember("name"))
        description["name"] = get_key();
    std::string where = resource::display_name(resource::manager::data_folder() / file());
    mSpawnResolved = std::make_shared<const space::detail::ResolvedDescription>(
        space::detail::resolve_description(description, where, get_key()));
    // An aliasing pointer: it shares ownership of the resolved description while pointing at its
    // JSON, so the JSON lives as long as either holder.
    mSpawnDescription = std::shared_ptr<const Json::Value>(mSpawnResolved, &mSpawnResolved->description);
    mSpawnSource = std::move(where);
    mSpawnLoads = archetype_loads;
    return mSpawnResolved;
}

const std::shared_ptr<const Json::Value>& Archetype::spawn_description()
{
    spawn_resolved();
    return mSpawnDescription;
}

bool Archetype::spawns_with(const rtti::Type& type)
{
    const std::shared_ptr<const Json::Value> description = spawn_description();
    // Components are matched by type name, and types derived from the asked one count too. Names
    // not registered are skipped.
    for (const Json::Value& entry : (*description)["components"]) {
        const rtti::Type* found = rtti::Type::find(entry["type"].asString());
        if (found && found->is_derived_from(type))
            return true;
    }
    return false;
}

} // namespace core
