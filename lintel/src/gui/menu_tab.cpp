#include <lintel/gui/menu_tab.h>

#include <imgui.h>
#include <imgui_internal.h>

namespace ImGui {

bool MenuTab(const char* label, bool selected)
{
    if (GetCurrentWindow()->SkipItems)
        return false;

    const char* visible_end = FindRenderedTextEnd(label);
    // An empty visible label keeps a font-high row; width 0 is Selectable's "fill the line".
    ImVec2 size(0.0f, GetFontSize());
    if (visible_end != label)
        size = CalcTextSize(label, visible_end);  // whole pixels, as Dear ImGui 1.86 sizes text

    const bool pressed = Selectable(label, selected, ImGuiSelectableFlags_None, size);
    SameLine(0.0f, -1.0f);
    return pressed;
}

} // namespace ImGui
