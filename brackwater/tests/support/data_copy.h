#pragma once

#include <json/value.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace test {

// A copy of the data folder in the test's temporary folder, for a test to damage; it goes with
// the object. Files are named relative to the folder ("levels/Harbour.json").
class DataCopy {
public:
    // The name tells copies of one test program apart.
    explicit DataCopy(std::string_view name);
    ~DataCopy();
    DataCopy(const DataCopy&) = delete;
    DataCopy& operator=(const DataCopy&) = delete;

    const std::filesystem::path& folder() const { return mFolder; }
    std::filesystem::path path(std::string_view file) const { return mFolder / file; }

    // The file as the data folder has it.
    Json::Value original(std::string_view file) const;
    void write(std::string_view file, const Json::Value& value) const;
    void write_text(std::string_view file, std::string_view text) const;
    // Puts the data folder's file back.
    void restore(std::string_view file) const;

private:
    std::filesystem::path mFolder;
};

} // namespace test
