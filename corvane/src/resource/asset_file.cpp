#include "asset_file.h"

#include <corvane/resource/json_file.h>

#include <stdexcept>
#include <string>

namespace resource::detail {

Json::Value read_asset(const std::filesystem::path& file)
{
    Json::Value asset = read_json_file(file);
    if (!asset.isObject())
        throw std::runtime_error(display_name(file) + ": expected an object");
    return asset;
}

double read_number(const Json::Value& asset, const char* key, double fallback, double max,
                   const std::filesystem::path& file)
{
    const Json::Value& value = asset[key];
    if (value.isNull())
        return fallback;
    const auto where = [&] { return display_name(file) + ": \"" + key + "\" "; };
    if (!value.isNumeric() || value.asDouble() < 0.0)
        throw std::runtime_error(where() + "must be a number of at least 0");
    if (value.asDouble() > max)
        throw std::runtime_error(where() + "is too large");
    return value.asDouble();
}

} // namespace resource::detail
