/*
 * Tests ImGui::Combo with its filter and Enter flags by driving a headless GUI frame by frame.
 * Each test stores the widget code in body, which every frame, click, key press and typed string
 * redraws. Helpers find the popup and its item list by internal window name, and count the drawn
 * rows from how far the list's cursor moved. The filter text outlives a popup, so tests that leave
 * text behind empty it by picking an item before they end.
 */
#include <lintel/gui/combo.h>

#include "gui/headless_gui.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* const FRUITS[] = {"Apple", "Banana", "Cherry", "Mango", "Orange"};
// Must match the length of FRUITS.
constexpr int FRUIT_COUNT = 5;
// Clicked to close an open list without picking anything.
const ImVec2 EMPTY_SPOT(700.0f, 550.0f);

struct ComboState {
    int current = 0;
    int changes = 0;  // calls that returned true
};

// The step between two item rows.
float row_height() { return ImGui::GetFontSize() + ImGui::GetStyle().ItemSpacing.y; }

// Null while no combo list is open, which the tests use to check that a list closed.
ImGuiWindow* popup() { return HeadlessGui::find_active_window("##Combo_00"); }

// Where the items go: the "Item list" child when filtered, else the popup itself.
ImGuiWindow* item_list(bool filtered) { return filtered ? HeadlessGui::find_active_window("/Item list_") : popup(); }

int listed_rows(bool filtered)
{
    const ImGuiWindow* list = item_list(filtered);
    // If a row were 17 px, a cursor that moved 51 px gives lround(3.0) = 3; -1 means no list
    // window was found.
    return list == nullptr ? -1 : static_cast<int>(std::lround((list->DC.CursorPos.y - list->DC.CursorStartPos.y) / row_height()));
}

ImVec2 row_centre(bool filtered, int row)
{
    const ImGuiWindow* list = item_list(filtered);
    // A point 10 px in from the left and half a font below the row's top; the list must be open.
    return ImVec2(list->DC.CursorStartPos.x + 10.0f, list->DC.CursorStartPos.y + row * row_height() + ImGui::GetFontSize() / 2);
}

class ComboBox : public ::testing::Test {
protected:
    // Draws one combo per frame and remembers where its frame is.
    void draw_fruits(int flags)
    {
        // flags is captured by value, so body stays valid after this call returns.
        body = [this, flags] {
            if (ImGui::Combo("Fruit", &fruit.current, FRUITS, FRUIT_COUNT, -1, flags))
                ++fruit.changes;
        };
    }

    void open_combo()
    {
        ImVec2 centre;
        // One frame is drawn first to learn where the combo's frame is, and that centre is then
        // clicked.
        gui.frame([&] {
            body();
            centre = GImGui->LastItemData.Rect.GetCenter();
        });
        gui.click(centre, body);
        gui.frame(body);  // the filter box takes the keyboard focus asked for on opening
        // ASSERT only leaves this helper; the calling test carries on.
        ASSERT_NE(popup(), nullptr);
    }

    // The filter is shared by every combo and kept until an item is picked; pick one that
    // passes the text left in it to empty it for the next test.
    void empty_filter_by_picking(const char* passing_item)
    {
        int picked = -1;
        const char* items[] = {passing_item};
        body = [&] {
            ImGui::Combo("Cleanup", &picked, items, 1, -1, ImGui::ComboFlags_Filter | ImGui::ComboFlags_EnterPicksFirst);
        };
        open_combo();
        gui.press_key(HeadlessGui::KEY_ENTER, body);
        ASSERT_EQ(picked, 0);
    }

    HeadlessGui gui;
    ComboState fruit;
    std::function<void()> body;
};

TEST_F(ComboBox, TypingThenEnterPicksTheFirstMatchAndCloses)
{
    draw_fruits(ImGui::ComboFlags_Filter | ImGui::ComboFlags_EnterPicksFirst);
    open_combo();
    EXPECT_EQ(listed_rows(true), FRUIT_COUNT);
    gui.type("AN", body);  // case-insensitive: Banana, Mango, Orange
    EXPECT_EQ(listed_rows(true), 3);

    gui.press_key(HeadlessGui::KEY_ENTER, body);
    // Banana is the first match, at index 1.
    EXPECT_EQ(fruit.current, 1);
    EXPECT_EQ(fruit.changes, 1);
    EXPECT_EQ(popup(), nullptr);

    open_combo();  // picking emptied the filter
    EXPECT_EQ(listed_rows(true), FRUIT_COUNT);
}

TEST_F(ComboBox, FilterTermsFollowTheTextFilterRules)
{
    draw_fruits(ImGui::ComboFlags_Filter);
    open_combo();
    gui.type("-ora,an", body);  // terms split at commas, a leading "-" excludes
    // "an" keeps Banana, Mango and Orange, and "-ora" then drops Orange.
    EXPECT_EQ(listed_rows(true), 2);  // Banana, Mango
    // "an" passes "-ora,an", so it can be picked, which empties the filter.
    empty_filter_by_picking("an");
}

TEST_F(ComboBox, EnterPicksNothingWhenNothingMatches)
{
    fruit.current = 2;
    draw_fruits(ImGui::ComboFlags_Filter | ImGui::ComboFlags_EnterPicksFirst);
    open_combo();
    gui.type("zzz", body);
    EXPECT_EQ(listed_rows(true), 0);
    gui.press_key(HeadlessGui::KEY_ENTER, body);
    EXPECT_EQ(fruit.current, 2);
    EXPECT_EQ(fruit.changes, 0);
    EXPECT_NE(popup(), nullptr);
    // Only an item that matches "zzz" can be listed for the cleanup pick.
    empty_filter_by_picking("zzz");
}

// Without the filter, Enter picks item 0 and the list stays open; without bit 1 Enter does nothing.
TEST_F(ComboBox, EnterFollowsItsFlag)
{
    struct Case {
        int flags;
        int picked;
        int changes;
    } const cases[] = {
        {ImGui::ComboFlags_EnterPicksFirst, 0, 1},
        {ImGui::ComboFlags_Filter, 3, 0},
        {0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Each case starts from item 3 with no changes counted.
        fruit = ComboState{3, 0};
        body = [&] {
            // A distinct ID per case gives each case its own combo and popup.
            ImGui::PushID(c.flags);
            if (ImGui::Combo("Fruit", &fruit.current, FRUITS, FRUIT_COUNT, -1, c.flags))
                ++fruit.changes;
            ImGui::PopID();
        };
        open_combo();
        gui.press_key(HeadlessGui::KEY_ENTER, body);
        EXPECT_EQ(fruit.current, c.picked);
        EXPECT_EQ(fruit.changes, c.changes);
        EXPECT_NE(popup(), nullptr);
        // Each case closes its list before the next case opens another.
        gui.click(EMPTY_SPOT, body);
    }
}

TEST_F(ComboBox, TextLeftInTheFilterCarriesToTheNextListUntilAMousePick)
{
    const char* const colours[] = {"Red", "Peach", "Chocolate", "Blue"};
    ComboState colour;
    ImVec2 fruit_centre, colour_centre;
    bool measured = false;
    body = [&] {
        if (ImGui::Combo("Fruit", &fruit.current, FRUITS, FRUIT_COUNT, -1, ImGui::ComboFlags_Filter))
            ++fruit.changes;
        // Only the first frame, drawn with both lists closed, records the combo centres.
        if (!measured)
            fruit_centre = GImGui->LastItemData.Rect.GetCenter();
        if (ImGui::Combo("Colour", &colour.current, colours, 4, -1, ImGui::ComboFlags_Filter))
            ++colour.changes;
        if (!measured)
            colour_centre = GImGui->LastItemData.Rect.GetCenter();
    };
    gui.frame(body);
    measured = true;
    gui.click(fruit_centre, body);
    gui.frame(body);
    gui.type("ch", body);
    EXPECT_EQ(listed_rows(true), 1);  // Cherry

    gui.click(EMPTY_SPOT, body);  // closes without picking
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(fruit.changes, 0);

    // The "ch" left from the fruit list now filters the colours.
    gui.click(colour_centre, body);
    gui.frame(body);
    EXPECT_EQ(listed_rows(true), 2);  // Peach, Chocolate

    // Row 1 of the filtered list is Chocolate, which is index 2 of colours.
    gui.click(row_centre(true, 1), body);
    gui.frame(body);  // the pick closes the list from the next frame on
    EXPECT_EQ(colour.current, 2);
    EXPECT_EQ(colour.changes, 1);
    EXPECT_EQ(popup(), nullptr);

    gui.click(colour_centre, body);
    gui.frame(body);
    // The mouse pick emptied the filter, so all four colours are listed again.
    EXPECT_EQ(listed_rows(true), 4);
}

struct NumberedItems {
    std::vector<std::string> names;
    int unknown = -1;  // the getter fails for this index

    static bool get(void* data, int index, const char** out_text)
    {
        auto* items = static_cast<NumberedItems*>(data);
        // Returning false for the unknown index checks how the combo lists an item it cannot name.
        if (index == items->unknown)
            return false;
        *out_text = items->names[index].c_str();
        return true;
    }
};

NumberedItems numbered(int count)
{
    NumberedItems items;
    for (int i = 0; i < count; ++i) {
        char name[16];
        // Names such as "Item 07": two digits with a leading zero.
        std::snprintf(name, sizeof name, "Item %02d", i);
        items.names.emplace_back(name);
    }
    return items;
}

TEST_F(ComboBox, OpeningScrollsTheCurrentItemToTheMiddle)
{
    NumberedItems items = numbered(60);
    fruit.current = 40;
    body = [&] { ImGui::Combo("Long", &fruit.current, NumberedItems::get, &items, 60, -1, ImGui::ComboFlags_Filter); };
    open_combo();
    gui.frame(body);

    const ImGuiWindow* list = item_list(true);
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->Scroll.y, 0.0f);
    const float item_centre = row_centre(true, 40).y;
    const float list_centre = list->Pos.y + list->Size.y / 2;
    // The centre of row 40 must lie within one row height of the list's vertical middle.
    EXPECT_NEAR(item_centre, list_centre, row_height());
}

TEST_F(ComboBox, FailingGetterShowsUnknownItem)
{
    NumberedItems items = numbered(4);
    items.unknown = 2;
    body = [&] {
        if (ImGui::Combo("Getter", &fruit.current, NumberedItems::get, &items, 4, -1,
                         ImGui::ComboFlags_Filter | ImGui::ComboFlags_EnterPicksFirst))
            ++fruit.changes;
    };
    open_combo();
    // No numbered name contains "unknown", so the only match is the failing item, listed under the
    // combo's own text.
    gui.type("unknown", body);
    EXPECT_EQ(listed_rows(true), 1);
    gui.press_key(HeadlessGui::KEY_ENTER, body);
    // Enter picks the failing item's index, 2.
    EXPECT_EQ(fruit.current, 2);
}

TEST_F(ComboBox, PopupHeightCountsRowsUpToTheLimit)
{
    const ImGuiStyle& style = ImGui::GetStyle();
    const auto expected = [&](int rows, bool filtered) {
        // If a row were 17 px and FramePadding.y were 3, seven rows would give 7 * 17 + 9 = 128
        // px, or 132 px when filtered.
        return row_height() * rows + 3 * style.FramePadding.y + (filtered ? 4.0f : 0.0f);
    };
    NumberedItems items = numbered(20);
    struct Case {
        int count;
        int height_in_items;
        int flags;
        int rows;
    } const cases[] = {{5, -1, 0, 5}, {20, -1, 0, 7}, {20, 3, 0, 3}, {20, -1, 1, 7}, {2, 10, 1, 2}};
    int case_index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(case_index);
        body = [&] {
            ImGui::PushID(case_index);
            ImGui::Combo("Sized", &fruit.current, NumberedItems::get, &items, c.count, c.height_in_items, c.flags);
            ImGui::PopID();
        };
        open_combo();
        EXPECT_FLOAT_EQ(popup()->Size.y, expected(c.rows, c.flags & 1));
        if (c.flags & 1) {
            // The filtered child draws every item even when the popup is only seven rows tall.
            EXPECT_EQ(listed_rows(true), c.count);
        }
        gui.click(EMPTY_SPOT, body);
        ++case_index;
    }
}

TEST_F(ComboBox, ZeroSeparatedItemsEndAtTheEmptyString)
{
    body = [&] {
        // The literal's own terminator adds the second zero that ends the list after Gamma.
        if (ImGui::Combo("Letters", &fruit.current, "Alpha\0Beta\0Gamma\0", -1, ImGui::ComboFlags_EnterPicksFirst))
            ++fruit.changes;
    };
    fruit.current = 2;
    open_combo();
    // Without the filter, rows are counted in the popup itself.
    EXPECT_EQ(listed_rows(false), 3);
    gui.press_key(HeadlessGui::KEY_ENTER, body);
    // Enter picks item 0 even though Gamma was current.
    EXPECT_EQ(fruit.current, 0);
}

} // namespace
