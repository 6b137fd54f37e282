#pragma once

#include <corvane/export.h>

#include <json/value.h>

#include <filesystem>
#include <string>

namespace resource {

// Parses a JSON file. A missing file throws std::filesystem::filesystem_error; malformed
// content throws std::runtime_error naming the file.
CORVANE_API Json::Value read_json_file(const std::filesystem::path& file);

// How messages name a file: relative to the data folder when it lies inside it.
CORVANE_API std::string display_name(const std::filesystem::path& file);

} // namespace resource
