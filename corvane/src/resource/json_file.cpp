#include <corvane/resource/json_file.h>

#include <corvane/resource/manager.h>

#include "plain_json_reader.h"
#include "read_ahead.h"

#include <json/reader.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace resource {

namespace {

// Data as messages show it: control characters, quotes and backslashes escaped as JSON writes
// them, and only the start of a long text (room for any real key or path; a hostile text of
// megabytes would drown the message), followed by its length.
std::string shown_text(std::string_view text, bool quoted)
{
    constexpr std::size_t MAX_SHOWN = 200;
    std::size_t shown = std::min(text.size(), MAX_SHOWN);
    // Cut before a character, not inside one.
    while (shown < text.size() && shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xc0) == 0x80)
        --shown;
    std::string result = quoted ? "\"" : "";
    for (const char c : text.substr(0, shown)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            result += '\\';
            result += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(byte));
            result += escape;
        } else {
            result += c;
        }
    }
    if (quoted)
        result += '"';
    if (shown < text.size())
        result += "... (" + std::to_string(text.size()) + " bytes)";
    return result;
}

} // namespace

std::string display_name(const std::filesystem::path& file)
{
    const std::filesystem::path relative = file.lexically_relative(manager::data_folder());
    const bool inside = !relative.empty() && *relative.begin() != "..";
    return shown_text((inside ? relative : file).generic_string(), false);
}

std::string quoted_text(std::string_view text)
{
    return shown_text(text, true);
}

namespace {

// Why a file of this kind is not read.
const char* not_a_file(std::filesystem::file_type type)
{
    switch (type) {
    case std::filesystem::file_type::directory: return "it is a folder, not a file";
    case std::filesystem::file_type::fifo: return "it is a named pipe, not a file";
    case std::filesystem::file_type::socket: return "it is a socket, not a file";
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character: return "it is a device, not a file";
    default: return "it is not a regular file";
    }
}

// The way that names every fault: the checks, then the stream's own reason.
std::string read_checked(const std::filesystem::path& file)
{
    check_readable(file);
    errno = 0;
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        const int reason = errno;
        throw std::runtime_error(display_name(file) + ": cannot be read: " +
                                 (reason ? std::strerror(reason) : "the file cannot be opened"));
    }
    std::ostringstream text;
    text << stream.rdbuf();
    return std::move(text).str();
}

Json::Value parse_json(const std::filesystem::path& file, const std::string& text)
{
    // Built once: its settings are a JSON value of their own, costly to make for every file.
    static const Json::CharReaderBuilder builder = [] {
        Json::CharReaderBuilder settings;
        settings["collectComments"] = false;
        settings["failIfExtra"] = true;
        settings["rejectDupKeys"] = true;
        return settings;
    }();
    // The reader starts afresh at every parse.
    thread_local const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    if (detail::read_plain_json(text, root))
        return root;
    std::string errors;
    bool parsed = false;
    try {
        parsed = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const Json::Exception& error) {
        // jsoncpp throws instead of reporting when values nest too deep.
        errors = error.what();
    }
    if (!parsed) {
        // jsoncpp's report spans lines; one line reads better in a message box.
        while (!errors.empty() && (errors.back() == '\n' || errors.back() == ' '))
            errors.pop_back();
        for (char& c : errors)
            if (c == '\n')
                c = ' ';
        throw std::runtime_error(display_name(file) + ": malformed JSON: " + errors);
    }
    return root;
}

} // namespace

void check_readable(const std::filesystem::path& file)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found)
        throw std::filesystem::filesystem_error("file not found", file,
                                                std::make_error_code(std::errc::no_such_file_or_directory));
    if (error)
        throw std::runtime_error(display_name(file) + ": cannot be read: " + error.message());
    // Opening a named pipe to read waits for a writer, for ever if none comes; a device may
    // never end.
    if (!std::filesystem::is_regular_file(status))
        throw std::runtime_error(display_name(file) + ": cannot be read: " + not_a_file(status.type()));
}

Json::Value read_json_file(const std::filesystem::path& file)
{
    // Most files open and read at the first try; the others take the checks, which name the fault.
    std::optional<std::string> text = detail::ReadAhead::take(file);
    if (!text)
        text = detail::read_regular_file(file, false);
    if (!text)
        text = read_checked(file);
    return parse_json(file, *text);
}

} // namespace resource
