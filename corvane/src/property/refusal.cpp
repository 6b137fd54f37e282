/*
 * Builds and throws the error texts for JSON reads. It names the kind of value found, puts the key
 * or array index in front of a nested error, and throws a KeyRefusal that keeps the failing key
 * for failure_at_key.
 */
#include <corvane/property/refusal.h>

#include <corvane/resource/json_file.h>

#include <string>

namespace property::detail {

std::string refusal_within(std::string place, std::string_view message)
{
    // Example: for place [2], "[0]: expected a number, found a string" gives "[2][0]: ..."; a
    // message starting with a quote joins with " / "; "expected a number, found a string" gives
    // "[2]: expected ...".
    if (message.starts_with('['))
        place += message;
    else if (message.starts_with('"'))
        place.append(" / ").append(message);
    else
        place.append(": ").append(message);
    return place;
}

const char* json_kind(const Json::Value& value)
{
    switch (value.type()) {
    case Json::nullValue:
        return "null";
    case Json::booleanValue:
        return "true or false";
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
        return "a number";
    case Json::stringValue:
        return "a string";
    case Json::arrayValue:
        return "an array";
    case Json::objectValue:
        return "an object";
    }
    // Reached only for a type value outside the listed cases.
    return "a value";
}

void refuse_kind(std::string_view expected, const Json::Value& found)
{
    throw Json::LogicError("expected " + std::string(expected) + ", found " + json_kind(found));
}

void expect_object(const Json::Value& value)
{
    if (!value.isNull() && !value.isObject())
        refuse_kind("an object", value);
}

void refuse_at(std::string_view key, const std::exception& error)
{
    throw KeyRefusal(refusal_within(resource::quoted_text(key), error.what()), key);
}

void refuse_at(std::size_t index, const std::exception& error)
{
    throw Json::LogicError(refusal_within("[" + std::to_string(index) + "]", error.what()));
}

} // namespace property::detail
