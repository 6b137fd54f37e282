/*
 * Sets up a Dear ImGui context that needs no window or renderer.
 */
#include "headless_imgui.h"

#include <imgui.h>

namespace test {

void create_headless_imgui()
{
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(800.0f, 600.0f);
    io.DeltaTime = 1.0f / 60.0f;
    io.IniFilename = nullptr;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // Asking for the atlas's pixels builds it; the pixels are not kept.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
}

} // namespace test
