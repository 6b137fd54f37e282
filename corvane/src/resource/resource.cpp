#include <corvane/resource/resource.h>

#include <corvane/resource/json_file.h>
#include <corvane/resource/manager.h>

#include "data_folder_check.h"
#include "read_ahead.h"

namespace resource {

void IResource::reload()
{
    const std::filesystem::path full = manager::data_folder() / mFile;
    const bool relative = mFile.is_relative();
    // Opened and read once. Read so, the file is there, is a file and is no link itself; any
    // other file takes the full checks, which name its fault.
    std::optional<std::string> text = detail::read_regular_file(full, relative);
    if (!text) {
        check_readable(full);
        if (relative)
            detail::check_inside_data_folder(mFile);
    } else if (relative) {
        detail::check_inside_data_folder(mFile, detail::LastStep::not_a_link);
    }
    const detail::ReadAhead read_ahead(full, std::move(text));
    load(full);
    mLazy = false;
}

} // namespace resource
