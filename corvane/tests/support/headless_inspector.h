/*
 * Builds an ImGui context with an 800 by 600 display and opens one frame and window on
 * construction, then closes both and destroys the context on destruction.
 */
#pragma once

// One headless ImGui frame inside an inspector window, for tests of to_gui.

#include <imgui.h>

namespace test {

class HeadlessInspector {
public:
    HeadlessInspector()
    {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(800, 600);
        // Stops ImGui from writing a settings file.
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        // Builds the font atlas, which NewFrame requires.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        ImGui::NewFrame();
        ImGui::Begin("inspector");
    }
    ~HeadlessInspector()
    {
        ImGui::End();
        ImGui::EndFrame();
        ImGui::DestroyContext();
    }
    HeadlessInspector(const HeadlessInspector&) = delete;
    HeadlessInspector& operator=(const HeadlessInspector&) = delete;
};

} // namespace test
