#pragma once

#include <json/value.h>

#include <string>

namespace test {

// Parses JSON text; throws naming the source when it is not JSON.
Json::Value parse_json(const std::string& text, const std::string& source);

} // namespace test
