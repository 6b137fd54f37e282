#include <corvane/resource/resource.h>

#include <corvane/resource/json_file.h>
#include <corvane/resource/manager.h>

#include "data_folder_check.h"

namespace resource {

void IResource::reload()
{
    const std::filesystem::path full = manager::data_folder() / mFile;
    check_readable(full);
    if (mFile.is_relative())
        detail::check_inside_data_folder(mFile);
    load(full);
    mLazy = false;
}

} // namespace resource
