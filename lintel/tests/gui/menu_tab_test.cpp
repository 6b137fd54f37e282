/*
 * Checks ImGui::MenuTab inside HeadlessGui frames. The tab is only as wide as its visible label,
 * so text after "##" adds nothing, and it leaves the cursor on the same line. An empty label still
 * takes a row one font high. Clicking a tab makes only that tab report a press.
 */
#include <lintel/gui/menu_tab.h>

#include "gui/headless_gui.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

namespace {

TEST(MenuTab, IsSizedToTheVisibleLabelAndKeepsTheLine)
{
    HeadlessGui gui;
    gui.frame([] {
        const ImGuiStyle& style = ImGui::GetStyle();
        const ImVec2 start = ImGui::GetCursorScreenPos();
        ImGui::MenuTab("Word##suffix", false);
        const ImVec2 after_first = ImGui::GetCursorScreenPos();
        ImGui::MenuTab("Word", true);
        const ImVec2 after_second = ImGui::GetCursorScreenPos();

        const float word = ImGui::CalcTextSize("Word").x;
        // The expected advance is the width of "Word" plus one ItemSpacing gap, so the hidden
        // "##suffix" adds no width.
        EXPECT_FLOAT_EQ(after_first.x, start.x + word + style.ItemSpacing.x);
        EXPECT_FLOAT_EQ(after_first.y, start.y);
        // The selected second tab advances exactly as far as the unselected first, so selection
        // does not change the width.
        EXPECT_FLOAT_EQ(after_second.x - after_first.x, after_first.x - start.x);
        EXPECT_FLOAT_EQ(after_second.y, start.y);
    });
}

TEST(MenuTab, EmptyLabelKeepsAFontHighRow)
{
    HeadlessGui gui;
    gui.frame([] {
        ImGui::MenuTab("##nothing", false);
        EXPECT_FLOAT_EQ(GImGui->CurrentWindow->DC.CurrLineSize.y, ImGui::GetFontSize());
    });
}

TEST(MenuTab, ReportsTheClickedTab)
{
    HeadlessGui gui;
    bool first_pressed = false;
    bool second_pressed = false;
    ImVec2 second_centre;
    const auto body = [&] {
        first_pressed |= ImGui::MenuTab("First", true);
        second_pressed |= ImGui::MenuTab("Second", false);
        // The second tab's centre is recorded during the layout frame so that the click can aim at
        // it.
        second_centre = GImGui->LastItemData.Rect.GetCenter();
    };
    // This first frame lays the tabs out and fills second_centre before click moves the mouse
    // there.
    gui.frame(body);
    gui.click(second_centre, body);
    EXPECT_FALSE(first_pressed);
    EXPECT_TRUE(second_pressed);
}

} // namespace
