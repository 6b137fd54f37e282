#include <corvane/resource/json_file.h>

#include <corvane/resource/manager.h>

#include <json/reader.h>

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace resource {

std::string display_name(const std::filesystem::path& file)
{
    const std::filesystem::path relative = file.lexically_relative(manager::data_folder());
    const bool inside = !relative.empty() && *relative.begin() != "..";
    return (inside ? relative : file).generic_string();
}

Json::Value read_json_file(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        throw std::filesystem::filesystem_error("cannot open file", file,
                                                std::make_error_code(std::errc::no_such_file_or_directory));
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["failIfExtra"] = true;
    builder["rejectDupKeys"] = true;
    Json::Value root;
    std::string errors;
    if (!Json::parseFromStream(builder, stream, &root, &errors)) {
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

} // namespace resource
