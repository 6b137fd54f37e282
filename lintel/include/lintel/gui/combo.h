#pragma once

#include <lintel/export.h>

#include <imgui.h>

// Dear ImGui's combo box with one more argument, flags:
// bit 0 adds a "Filter" text box over the list, bit 1 lets Enter pick the first item listed.
namespace ImGui {

enum ComboFlags : int {
    ComboFlags_Filter = 1 << 0,
    ComboFlags_EnterPicksFirst = 1 << 1,
};

// Each returns true when current_item was changed in this call; a negative height means 7 rows.
LINTEL_API bool Combo(const char* label, int* current_item, const char* const items[], int items_count,
                      int height_in_items, int flags);
// Items are zero-terminated strings one after another, the list ended by an empty string.
LINTEL_API bool Combo(const char* label, int* current_item, const char* items_separated_by_zeros,
                      int height_in_items, int flags);
// A getter returning false shows "*Unknown item*" for that item.
LINTEL_API bool Combo(const char* label, int* current_item,
                      bool (*items_getter)(void* data, int index, const char** out_text), void* data,
                      int items_count, int height_in_items, int flags);

} // namespace ImGui
