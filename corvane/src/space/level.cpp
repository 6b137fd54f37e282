/*
 * Loads a level file as a JSON object whose only allowed key is "objects", which must be an array
 * or absent. The data is kept only after every check passes.
 */
#include <corvane/space/level.h>

#include <corvane/resource/json_file.h>
#include <corvane/rtti/type.h>

#include <stdexcept>

namespace space {

const rtti::Type Level::TYPE{"Level", typeid(Level), nullptr};

void Level::load(const std::filesystem::path& file)
{
    Json::Value data = resource::read_json_file(file);
    const std::string name = resource::display_name(file);
    // The file's display name begins each message.
    if (!data.isObject())
        throw std::runtime_error(name + ": a level is a JSON object with \"objects\"");
    for (const std::string& key : data.getMemberNames())
        if (key != "objects")
            throw std::runtime_error(name + ": unknown key " + resource::quoted_text(key));
    if (!data["objects"].isNull() && !data["objects"].isArray())
        throw std::runtime_error(name + ": \"objects\" is not an array");
    mData = std::move(data);
}

} // namespace space
