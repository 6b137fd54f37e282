#pragma once

#include <functional>

namespace brackwater {

// Message-box style of the error icon.
inline constexpr unsigned ERROR_BOX_STYLE = 16;

// Runs the protected part of the program. An exception that escapes it is shown in one error
// message box (title and text by its kind) and then thrown on unchanged, ending the program.
void run_protected(const std::function<void()>& region);

} // namespace brackwater
