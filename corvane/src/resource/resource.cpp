#include <corvane/resource/resource.h>

#include <corvane/resource/json_file.h>
#include <corvane/resource/manager.h>

#include <stdexcept>
#include <system_error>

namespace resource {

namespace {

// Whether a step of a path below the data folder is a link. The manifest's paths hold no "..",
// so only a link can lead them out of the folder.
bool passes_a_link(const std::filesystem::path& relative)
{
    std::filesystem::path step = manager::data_folder();
    for (const std::filesystem::path& part : relative) {
        step /= part;
        std::error_code error;
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(step, error)))
            return true;
    }
    return false;
}

// The manifest keeps its relative paths inside the data folder, but a link inside it may
// point anywhere: the file actually read must lie inside the folder too. (Only code, such as
// a test, registers absolute paths.)
void check_inside_data_folder(const std::filesystem::path& relative_file)
{
    // Most files pass no link; resolving every path in full would cost a system call per step.
    if (!passes_a_link(relative_file))
        return;
    const std::filesystem::path file = manager::data_folder() / relative_file;
    std::error_code error;
    // The folder's own real path, worked out once per folder: every lazy load asks for it.
    static std::filesystem::path resolved_for;
    static std::filesystem::path folder;
    if (folder.empty() || resolved_for != manager::data_folder()) {
        folder = std::filesystem::canonical(manager::data_folder(), error);
        if (error) {
            folder.clear();
            throw std::runtime_error("data folder " + quoted_text(manager::data_folder().string()) +
                                     " cannot be read: " + error.message());
        }
        resolved_for = manager::data_folder();
    }
    const std::filesystem::path real = std::filesystem::canonical(file, error);
    if (error)
        throw std::runtime_error(display_name(file) + ": cannot be read: " + error.message());
    const std::filesystem::path relative = real.lexically_relative(folder);
    if (relative.empty() || *relative.begin() == "..")
        throw std::runtime_error(display_name(file) + ": leads outside the data folder, to " + quoted_text(real.string()));
}

} // namespace

void IResource::reload()
{
    const std::filesystem::path full = manager::data_folder() / mFile;
    check_readable(full);
    if (mFile.is_relative())
        check_inside_data_folder(mFile);
    load(full);
    mLazy = false;
}

} // namespace resource
