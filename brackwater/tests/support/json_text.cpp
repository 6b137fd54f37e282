/*
 * Parses JSON with the reader's default settings and throws a runtime_error naming the source,
 * followed by the reader's messages, on failure.
 */
#include "json_text.h"

#include <json/reader.h>

#include <sstream>
#include <stdexcept>

namespace test {

Json::Value parse_json(const std::string& text, const std::string& source)
{
    Json::Value value;
    std::string errors;
    std::istringstream in(text);
    if (!Json::parseFromStream(Json::CharReaderBuilder(), in, &value, &errors))
        throw std::runtime_error(source + ": " + errors);
    return value;
}

} // namespace test
