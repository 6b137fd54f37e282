#pragma once

#include <lintel/export.h>

namespace ImGui {

// A selectable sized to its visible label; the next widget follows on the same line.
// Returns true when it was clicked.
LINTEL_API bool MenuTab(const char* label, bool selected);

} // namespace ImGui
