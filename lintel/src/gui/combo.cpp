/*
 * Gives Dear ImGui's combo box a filter box and an Enter shortcut, chosen by flags. The array and
 * zero-separated overloads wrap their items in a getter and forward to the getter overload. That
 * overload fixes the popup height, lists every item the filter passes, and writes *current_item on
 * a click or an Enter pick.
 */
#include <lintel/gui/combo.h>

#include <imgui_internal.h>

#include <cstring>

namespace ImGui {

namespace {

constexpr int DEFAULT_ROWS = 7;
// Room the filter box needs beyond the rows themselves.
constexpr float FILTER_EXTRA_HEIGHT = 4.0f;

// One filter for every combo box; its text is emptied only when an item is picked,
// so text left in it shows up again in the next filtered list.
ImGuiTextFilter& shared_filter()
{
    // Built on first use and shared by every combo box.
    static ImGuiTextFilter filter;
    return filter;
}

bool array_getter(void* data, int index, const char** out_text)
{
    *out_text = static_cast<const char* const*>(data)[index];
    return true;
}

// Walks from the start on every call. For "a\0bc\0\0", index 1 skips "a" (2 bytes) and returns
// "bc"; index 2 reaches the closing empty string and returns false.
bool zero_separated_getter(void* data, int index, const char** out_text)
{
    const char* item = static_cast<const char*>(data);
    for (; index > 0 && *item != '\0'; --index)
        item += std::strlen(item) + 1;
    if (*item == '\0')
        return false;
    *out_text = item;
    return true;
}

// The same list counts 2, and a list that starts with an empty string counts 0.
int count_zero_separated(const char* items)
{
    int count = 0;
    for (const char* item = items; *item != '\0'; item += std::strlen(item) + 1)
        ++count;
    return count;
}

} // namespace

bool Combo(const char* label, int* current_item, const char* const items[], int items_count, int height_in_items,
           int flags)
{
    return Combo(label, current_item, array_getter, const_cast<const char**>(items), items_count, height_in_items,
                 flags);
}

bool Combo(const char* label, int* current_item, const char* items_separated_by_zeros, int height_in_items, int flags)
{
    return Combo(label, current_item, zero_separated_getter, const_cast<char*>(items_separated_by_zeros),
                 count_zero_separated(items_separated_by_zeros), height_in_items, flags);
}

bool Combo(const char* label, int* current_item, bool (*items_getter)(void* data, int index, const char** out_text),
           void* data, int items_count, int height_in_items, int flags)
{
    ImGuiContext& g = *GImGui;
    const bool filtered = (flags & ComboFlags_Filter) != 0;
    const bool enter_picks_first = (flags & ComboFlags_EnterPicksFirst) != 0;

    const char* preview = nullptr;
    // An out-of-range index or a failing getter leaves preview null, so the closed box shows no
    // preview text.
    if (*current_item >= 0 && *current_item < items_count && !items_getter(data, *current_item, &preview))
        preview = nullptr;

    const int rows = height_in_items < 0 ? DEFAULT_ROWS : height_in_items;
    // Counts all items, not just the filtered ones, so the height stays the same as the filter
    // narrows. Ten items with FontSize 13, ItemSpacing.y 4 and FramePadding.y 3 give 7 × 17 + 9 =
    // 128, plus 4 when filtered.
    const float popup_height = (g.FontSize + g.Style.ItemSpacing.y) * static_cast<float>(ImMin(items_count, rows)) +
                               3.0f * g.Style.FramePadding.y + (filtered ? FILTER_EXTRA_HEIGHT : 0.0f);
    SetNextWindowSizeConstraints(ImVec2(0.0f, popup_height), ImVec2(FLT_MAX, popup_height));
    if (!BeginCombo(label, preview, ImGuiComboFlags_None))
        return false;

    const bool opened_now = IsWindowAppearing();
    ImGuiTextFilter& filter = shared_filter();
    if (filtered) {
        if (opened_now)
            SetKeyboardFocusHere();  // so the filter can be typed into at once
        filter.Draw("Filter");
        // Size zero fills the rest of the popup, so the list scrolls while the filter stays on
        // top.
        BeginChild("Item list", ImVec2(0.0f, 0.0f), false);
    }

    bool value_changed = false;
    bool listed_any = false;
    for (int index = 0; index < items_count; ++index) {
        const char* text = nullptr;
        if (!items_getter(data, index, &text))
            text = "*Unknown item*";
        if (filtered && !filter.PassFilter(text))
            continue;
        // Read before listed_any is set, so only the first item that passes the filter can be
        // picked by Enter.
        const bool enter_pressed =
            enter_picks_first && !listed_any && IsKeyPressed(GetKeyIndex(ImGuiKey_Enter), true);
        listed_any = true;

        const bool selected = index == *current_item;
        PushID(index);
        if (Selectable(text, selected) || enter_pressed) {
            // An empty filter passes everything, so every later item in this loop is listed as
            // well.
            ClearActiveID();
            filter.Clear();
            *current_item = index;
            value_changed = true;
        }
        if (selected && opened_now)
            SetScrollHereY(0.5f);
        PopID();
    }

    if (filtered) {
        EndChild();
        // Inside the child a Selectable does not close the popup itself, and an Enter pick presses
        // none, so the popup is closed here.
        if (value_changed)
            CloseCurrentPopup();
    }
    EndCombo();

    // Flags the last item's ID as edited, so the caller can see the change through IsItemEdited.
    if (value_changed)
        MarkItemEdited(g.LastItemData.ID);
    return value_changed;
}

} // namespace ImGui
