#include "data_folder_check.h"

#include <corvane/resource/json_file.h>
#include <corvane/resource/manager.h>

#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unordered_set>

namespace resource::detail {

namespace {

// What is known of the data folder of the manifest read last.
std::filesystem::path real_folder; // empty until first needed
std::unordered_set<std::string> plain_folders; // relative folders that are not links

// Whether a step of a path below the data folder is a link. The manifest's paths hold no "..",
// so only a link can lead them out of the folder. Folders found plain are not looked at again:
// most files share a few folders.
bool passes_a_link(const std::filesystem::path& relative, LastStep last_step)
{
    if (relative.empty())
        return false;
    std::filesystem::path step = manager::data_folder();
    std::filesystem::path inside;
    const auto last = std::prev(relative.end());
    for (auto part = relative.begin(); part != relative.end(); ++part) {
        step /= *part;
        inside /= *part;
        const bool folder = part != last;
        if (folder && plain_folders.contains(inside.native()))
            continue;
        if (!folder && last_step == LastStep::not_a_link)
            continue;
        std::error_code error;
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(step, error)))
            return true;
        if (folder)
            plain_folders.insert(inside.native());
    }
    return false;
}

} // namespace

// The manifest keeps its relative paths inside the data folder, but a link inside it may
// point anywhere: the file actually read must lie inside the folder too. (Only code, such as
// a test, registers absolute paths.)
void check_inside_data_folder(const std::filesystem::path& relative_file, LastStep last)
{
    // Most files pass no link; resolving every path in full would cost a system call per step.
    if (!passes_a_link(relative_file, last))
        return;
    const std::filesystem::path file = manager::data_folder() / relative_file;
    std::error_code error;
    // The folder's own real path, worked out once per manifest.
    if (real_folder.empty()) {
        real_folder = std::filesystem::canonical(manager::data_folder(), error);
        if (error) {
            real_folder.clear();
            throw std::runtime_error("data folder " + quoted_text(manager::data_folder().string()) +
                                     " cannot be read: " + error.message());
        }
    }
    const std::filesystem::path real = std::filesystem::canonical(file, error);
    if (error)
        throw std::runtime_error(display_name(file) + ": cannot be read: " + error.message());
    const std::filesystem::path relative = real.lexically_relative(real_folder);
    if (relative.empty() || *relative.begin() == "..")
        throw std::runtime_error(display_name(file) + ": leads outside the data folder, to " + quoted_text(real.string()));
}

void forget_data_folder_checks()
{
    real_folder.clear();
    plain_folders.clear();
}

} // namespace resource::detail
