#include <corvane/core/archetype.h>

#include <corvane/resource/json_file.h>
#include <corvane/rtti/type.h>

#include <stdexcept>

namespace core {

const rtti::Type Archetype::TYPE{"Archetype", typeid(Archetype), nullptr};

void Archetype::load(const std::filesystem::path& file)
{
    Json::Value data = resource::read_json_file(file);
    if (!data.isObject())
        throw std::runtime_error(resource::display_name(file) + ": an archetype is a JSON object");
    mData = std::move(data);
}

} // namespace core
