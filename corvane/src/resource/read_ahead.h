#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace resource::detail {

// Reads a regular file whole through one descriptor. Empty when opening, reading or the file's
// type fails (with refuse_link, also when its last step is a link): the caller then takes the
// checks that name the fault, so a fault is reported the same either way.
std::optional<std::string> read_regular_file(const std::filesystem::path& file, bool refuse_link);

// A file that IResource::reload has already checked and read, handed to read_json_file of the
// same path while this lives, so that the file is opened once per load.
class ReadAhead {
public:
    ReadAhead(const std::filesystem::path& file, std::optional<std::string> text);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The text of the file, once, when the innermost live ReadAhead holds it; empty otherwise.
    static std::optional<std::string> take(const std::filesystem::path& file);

private:
    const std::filesystem::path& mFile;
    std::optional<std::string> mText;
    ReadAhead* mOuter; // a load may load another resource
};

} // namespace resource::detail
