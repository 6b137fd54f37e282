#pragma once

// The placeholder asset files: small JSON objects with a few numbers.

#include <json/value.h>

#include <filesystem>

namespace resource::detail {

// Reads the file as a JSON object; throws std::runtime_error naming the file otherwise (and
// std::filesystem::filesystem_error when it is gone).
Json::Value read_asset(const std::filesystem::path& file);

// A member that must be a number from 0 to max (the largest its user can hold), or the
// fallback when absent; throws std::runtime_error naming the file and the key otherwise.
double read_number(const Json::Value& asset, const char* key, double fallback, double max,
                   const std::filesystem::path& file);

// A member that must be a number of seconds of at least 0, or 0 when absent: each number that
// rounds to a finite float is taken, as float properties take it (3.4028235e38 reads as the
// largest float); throws std::runtime_error naming the file and the key otherwise.
float read_seconds(const Json::Value& asset, const char* key, const std::filesystem::path& file);

} // namespace resource::detail
