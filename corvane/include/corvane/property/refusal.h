#pragma once

#include <corvane/export.h>

#include <json/value.h>

#include <charconv>
#include <cstddef>
#include <exception>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <system_error>

// How a reader refuses data: in the words of what was expected and what was found, and at the
// whole path down to the value (`"Recipes"[0] / "Recipe" / "Elements"[0] / "type": ...`).
namespace property::detail {

// What a JSON value is, as a refusal says it: "null", "true or false", "a number", "a string",
// "an array", "an object".
CORVANE_API const char* json_kind(const Json::Value& value);

// Refuses a value of the wrong kind: "expected a number, found a string".
[[noreturn]] CORVANE_API void refuse_kind(std::string_view expected, const Json::Value& found);

// A number as refusals print it: the shortest text that reads back as the same number of its
// type, so that a refused number never looks like one within the range given.
template <class N>
std::string number_text(N number)
{
    char text[64];
    const auto [end, error] = std::to_chars(std::begin(text), std::end(text), number);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

// A value read by keys must be an object (or null, which reads nothing).
CORVANE_API void expect_object(const Json::Value& value);

// A refusal from inside a value told after its place: an index follows the place directly
// (`"Recipes"[0]`), a key after " / ", and the refusal itself after ": ".
CORVANE_API std::string refusal_within(std::string place, std::string_view message);

// A refusal told after the key that holds the value at fault: the key travels beside the text,
// so that whoever placed the keys can tell which of them failed.
class CORVANE_API KeyRefusal : public Json::LogicError {
public:
    KeyRefusal(const std::string& message, std::string_view key) : Json::LogicError(message), mKey(key) {}
    const std::string& key() const { return mKey; }

private:
    std::string mKey;
};

// Refuses again what failed inside a value, told after the place that holds it: a key
// (`"Volume"`, thrown as a KeyRefusal) or an index (`[2]`).
[[noreturn]] CORVANE_API void refuse_at(std::string_view key, const std::exception& error);
[[noreturn]] CORVANE_API void refuse_at(std::size_t index, const std::exception& error);

// Runs `read`, naming the key or index where it fails. Running out of memory is no fault of
// the data and passes as it is.
template <class Place, class Read>
void read_at(const Place& place, Read&& read)
{
    try {
        read();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        refuse_at(place, error);
    }
}

} // namespace property::detail
