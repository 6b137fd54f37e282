#include <corvane/core/archetype.h>

#include <corvane/resource/json_file.h>
#include <corvane/rtti/type.h>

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
    if (!data.isObject())
        throw std::runtime_error(resource::display_name(file) + ": an archetype is a JSON object");
    mData = std::move(data);
    ++archetype_loads;
}

const Json::Value* Archetype::spawn_description() const
{
    return mSpawnLoads == archetype_loads ? &mSpawnDescription : nullptr;
}

const Json::Value& Archetype::keep_spawn_description(Json::Value description, std::string source)
{
    mSpawnDescription = std::move(description);
    mSpawnSource = std::move(source);
    mSpawnLoads = archetype_loads;
    return mSpawnDescription;
}

} // namespace core
