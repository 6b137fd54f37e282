#pragma once

#include <corvane/export.h>

#include <functional>
#include <string>

namespace debug {

// Headless: prints the title and text to standard error and returns at once (0).
CORVANE_API int message_box(const char* title, const char* text, unsigned style);
CORVANE_API int message_box(const std::string& title, const std::string& text, unsigned style);

// Tests capture the boxes instead of printing them; an empty function restores printing.
using MessageBoxSink = std::function<void(const std::string& title, const std::string& text, unsigned style)>;
CORVANE_API void set_message_box_sink(MessageBoxSink sink);

} // namespace debug
