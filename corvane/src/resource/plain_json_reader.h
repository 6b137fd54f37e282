#pragma once

#include <json/value.h>

#include <string_view>

namespace resource::detail {

// Reads a document of plain JSON (no comments, no "\u" escapes, no duplicate keys, numbers as
// JSON writes them, nesting within reason) into the value jsoncpp makes of it, only faster.
// False for anything else, faults included: jsoncpp then reads it and names the fault.
bool read_plain_json(std::string_view text, Json::Value& root);

} // namespace resource::detail
