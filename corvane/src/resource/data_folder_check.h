#pragma once

#include <filesystem>

namespace resource::detail {

// What the caller already knows of the file's own last step.
enum class LastStep { unknown, not_a_link };

// Throws std::runtime_error when a file of the manifest, named relative to the data folder,
// leads outside the folder through a link.
void check_inside_data_folder(const std::filesystem::path& relative_file, LastStep last = LastStep::unknown);
// Forgets what the checks learnt of the folder (a manifest is read anew).
void forget_data_folder_checks();

} // namespace resource::detail
