/*
 * Tests the wind's inspector rows by drawing them in headless Dear ImGui frames and checking the
 * text ImGui logged or the size of the tooltip it laid out. Each test passes a drawing lambda to
 * frame, which returns that frame's logged text. Between frames the tests set the mouse position,
 * Ctrl, the left button, typed characters and Enter on ImGuiIO, so one widget interaction is
 * spread over several frames in order. The components come from "wind.json" by object name: the
 * "Wind" HazardWind and the "Full" AffectedByWind.
 */
#include "hazard_scene.h"
#include "gui/headless_gui.h"

#include "hazards/affected_by_wind.h"
#include "hazards/hazard_wind.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstdio>
#include <functional>
#include <string>

namespace test {
namespace {

// The wind's inspector rows drawn in headless Dear ImGui frames, driven by a mouse and keys
// as a platform backend would.
class WindInspectorTest : public HazardScene {
protected:
    // One frame; the text the rows wrote, as ImGui logs it (a tooltip window ends the log).
    std::string frame(const std::function<void()>& body) { return gui.logged(body); }

    // Each search restarts one character past the last hit, so overlapping matches count: "aa" is
    // found twice in "aaa".
    static std::size_t occurrences(const std::string& text, const std::string& part)
    {
        std::size_t found = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++found;
        return found;
    }

    HeadlessGui gui;
};

TEST_F(WindInspectorTest, TheEnabledRowShowsWhatTheWindIsDoingBeneathItsCheckBox)
{
    load("wind.json");
    run_frames(60);
    HazardWind& wind = component<HazardWind>("Wind");
    // No input reaches this frame, so to_gui must report that nothing changed.
    const std::string text = frame([&] { EXPECT_FALSE(wind.to_gui(nullptr)); });

    // The expected lines are formatted with %f from the wind's fields as they stand after the
    // frame, so they must match the printed rows to six decimals.
    const glm::vec3 power = wind.force * wind.direction;
    char lines[5][128];
    std::snprintf(lines[0], sizeof lines[0], "Current force: %f", static_cast<double>(wind.force));
    std::snprintf(lines[1], sizeof lines[1], "Target force: %f", static_cast<double>(wind.peak_force));
    std::snprintf(lines[2], sizeof lines[2], "Current duration: %f", static_cast<double>(wind.duration));
    std::snprintf(lines[3], sizeof lines[3], "Timer: %f", static_cast<double>(wind.timer));
    std::snprintf(lines[4], sizeof lines[4], "Wind power: (%f, %f, %f)", static_cast<double>(power.x),
                  static_cast<double>(power.y), static_cast<double>(power.z));
    // Each line is searched from where the previous one was found, which checks both that it is
    // there and that it comes after "Enabled" in order.
    std::size_t at = text.find("Enabled");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_LT(text.find("GustProbability"), at) << "the rows in registration order";
    for (const char* line : lines) {
        const std::size_t next = text.find(line, at);
        ASSERT_NE(next, std::string::npos) << "missing or out of order: " << line << "\n" << text;
        at = next;
    }
}

TEST_F(WindInspectorTest, TheSlidersRepeatTheirLabelOrExplainResistanceInATooltip)
{
    load("wind.json");
    HazardWind& wind = component<HazardWind>("Wind");
    AffectedByWind& body = component<AffectedByWind>("Full");
    ImVec2 probability_centre;
    ImVec2 resistance_centre;
    const auto draw = [&] {
        // The properties are drawn in their registered order, and the centre of the
        // GustProbability item is kept so the mouse can hover it later.
        for (const auto& entry : *HazardWind::PROPERTIES.entries()) {
            entry->to_gui(wind);
            if (std::string(entry->name()) == "GustProbability")
                probability_centre = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()).GetCenter();
        }
        body.to_gui(nullptr);
        // The last item drawn by the body's row is taken as the resistance slider.
        resistance_centre = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()).GetCenter();
    };
    // This first frame only records the item centres; no tooltip can show yet.
    frame(draw);

    struct Case {
        ImVec2 at;
        const char* tooltip;
    };
    const Case cases[] = {
        {probability_centre, "GustProbability"},
        {resistance_centre,
         "Wind resistance: 1 means not affected\nby wind at all. 0 means full wind is\napplied on the object."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tooltip);
        ImGui::GetIO().MousePos = c.at;
        // A tooltip takes the size of its text from its second frame on.
        frame(draw);
        ImVec2 text;
        frame([&] {
            draw();
            // The text size is measured inside a frame so it uses the same font as the tooltip.
            text = ImGui::CalcTextSize(c.tooltip);
        });
        // "##Tooltip_00" is the name Dear ImGui gives the first tooltip window of a frame.
        const ImGuiWindow* tooltip = ImGui::FindWindowByName("##Tooltip_00");
        ASSERT_NE(tooltip, nullptr);
        EXPECT_TRUE(tooltip->Active);
        // A content size within one pixel of the measured text means the tooltip holds exactly
        // that text.
        EXPECT_NEAR(tooltip->ContentSize.x, text.x, 1.0f);
        EXPECT_NEAR(tooltip->ContentSize.y, text.y, 1.0f);
    }
}

TEST_F(WindInspectorTest, AResistanceTypedIntoItsRowIsKeptBetweenZeroAndOne)
{
    load("wind.json");
    AffectedByWind& body = component<AffectedByWind>("Full");
    ImVec2 centre;
    bool changed = false;
    // The result is ORed in, so a change reported in any of the frames counts.
    const auto draw = [&] { changed |= body.to_gui(nullptr); };
    frame([&] {
        draw();
        centre = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()).GetCenter();
    });
    ImGuiIO& io = ImGui::GetIO();
    struct Case {
        const char* typed;
        float stored;
    };
    // Typing 1.5 must store 1 and typing -0.2 must store 0, while 0.25 is kept as typed.
    for (const Case c : {Case{"1.5", 1.0f}, Case{"-0.2", 0.0f}, Case{"0.25", 0.25f}}) {
        SCOPED_TRACE(c.typed);
        changed = false;
        // Ctrl+click turns the slider into a text field.
        io.MousePos = centre;
        io.KeyCtrl = true;
        io.MouseDown[0] = true;
        frame(draw);
        io.MouseDown[0] = false;
        io.KeyCtrl = false;
        frame(draw);
        // The characters go into the text field opened by the Ctrl+click.
        io.AddInputCharactersUTF8(c.typed);
        frame(draw);
        // Enter is held for one frame to commit the typed value and is released in the next one.
        io.KeysDown[HeadlessGui::KEY_ENTER] = true;
        frame(draw);
        io.KeysDown[HeadlessGui::KEY_ENTER] = false;
        frame(draw);
        EXPECT_TRUE(changed);
        EXPECT_EQ(body.mWindResistance, c.stored);
    }
}

} // namespace
} // namespace test
