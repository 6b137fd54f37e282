#pragma once

#include <corvane/rtti/type.h>

#include <json/value.h>

#include <exception>
#include <string>

namespace property::detail {

// A failed read of properties: the key it failed on (empty when none is found), and how the
// failure is told after the place that holds the keys (" / \"Key\": error", or ": error").
struct KeyFailure {
    std::string key;
    std::string told;
};

// How a failed read of `properties`, an object of keys, into an object of `type` (one with a
// creator) is told. A KeyRefusal at one of the keys names it. Otherwise each key is read alone
// into a new object; the key that then fails with the same error is the one, as a key may also
// fail alone for want of the others (a start state without its states). An error that begins
// with its key names it already; one that begins with another quoted key names a key inside
// the value.
KeyFailure failure_at_key(const rtti::Type& type, const Json::Value& properties, const std::exception& error);

} // namespace property::detail
