#pragma once

#include <corvane/export.h>

#include <json/value.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace resource {

// Throws std::filesystem::filesystem_error when the file is gone, and std::runtime_error
// naming the file and the reason when it is there but cannot be read (a folder, a named pipe,
// a link loop, no permission).
CORVANE_API void check_readable(const std::filesystem::path& file);

// Parses a JSON file. A missing file throws std::filesystem::filesystem_error; one that cannot
// be read, and malformed content (nesting too deep included), throw std::runtime_error naming
// the file.
CORVANE_API Json::Value read_json_file(const std::filesystem::path& file);

// How messages name a file: relative to the data folder when it lies inside it, escaped and
// cut as quoted_text does, without the quotes.
CORVANE_API std::string display_name(const std::filesystem::path& file);

// How messages show a text from data: in double quotes, with quotes, backslashes and control
// characters escaped as JSON writes them, so that a NUL byte cannot cut a message short nor a
// control character reach the terminal. A text of more than 200 bytes shows its start, then
// its length: "abc..."... (1048576 bytes).
CORVANE_API std::string quoted_text(std::string_view text);

} // namespace resource
