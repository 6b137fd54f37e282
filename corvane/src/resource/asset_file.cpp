/*
 * Reads asset files as JSON objects and takes non-negative numeric members from them, using a
 * default when a member is absent. Both readers first pass the member through
 * number_of_at_least_zero, then apply their own upper limit. Every refusal is a std::runtime_error
 * that starts with the file's display name and, for a member, names its key.
 */
#include "asset_file.h"

#include <corvane/property/traits.h>
#include <corvane/resource/json_file.h>

#include <stdexcept>
#include <string>

namespace resource::detail {

namespace {

// The member, null when absent; refused unless a number of at least 0.
const Json::Value& number_of_at_least_zero(const Json::Value& asset, const char* key, const std::filesystem::path& file)
{
    const Json::Value& value = asset[key];
    // An absent member passes as null. A string such as "5" or a number such as -1 is refused.
    if (!value.isNull() && (!value.isNumeric() || value.asDouble() < 0.0))
        throw std::runtime_error(display_name(file) + ": \"" + key + "\" must be a number of at least 0");
    return value;
}

[[noreturn]] void refuse_too_large(const char* key, const std::filesystem::path& file)
{
    throw std::runtime_error(display_name(file) + ": \"" + key + "\" is too large");
}

} // namespace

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
    const Json::Value& value = number_of_at_least_zero(asset, key, file);
    if (value.isNull())
        return fallback;
    // For example, with max 255 a stored 300 is refused, while 255 itself is returned.
    if (value.asDouble() > max)
        refuse_too_large(key, file);
    return value.asDouble();
}

float read_seconds(const Json::Value& asset, const char* key, const std::filesystem::path& file)
{
    const Json::Value& value = number_of_at_least_zero(asset, key, file);
    float seconds = 0.0f;
    // Read as every float property is, so the largest float's printed form is taken too.
    try {
        // The catch treats a Json::LogicError from this conversion as the number not fitting a
        // float.
        property::PropertyTraits<float>::from_json(value, seconds);
    } catch (const Json::LogicError&) {
        refuse_too_large(key, file);
    }
    return seconds;
}

} // namespace resource::detail
