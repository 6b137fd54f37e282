#pragma once

#include <corvane/rtti/type.h>

#include <json/value.h>

#include <exception>
#include <string>

namespace property::detail {

// How a failed read of `properties`, an object of keys, into an object of `type` (one with a
// creator) is told after the place that holds them: " / \"Key\": " and the error when the key
// it failed on is found, ": " and the error otherwise. Each key is read alone into a new
// object; the key that then fails with the same error is the one, as a key may also fail alone
// for want of the others (a start state without its states). An error that begins with its key
// names it already; one that begins with another quoted key names a key inside the value.
std::string failure_at_key(const rtti::Type& type, const Json::Value& properties, const std::exception& error);

} // namespace property::detail
