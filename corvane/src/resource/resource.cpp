#include <corvane/resource/resource.h>

#include <corvane/resource/manager.h>

#include <system_error>

namespace resource {

void IResource::reload()
{
    const std::filesystem::path full = manager::data_folder() / mFile;
    if (!std::filesystem::is_regular_file(full))
        throw std::filesystem::filesystem_error("resource file not found", full,
                                                std::make_error_code(std::errc::no_such_file_or_directory));
    load(full);
    mLazy = false;
}

} // namespace resource
