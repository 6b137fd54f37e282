/*
 * Runs Dear ImGui without a renderer so tests can drive widgets and read the results. The
 * constructor creates the context with a fixed 800x600 display and a 60 Hz time step, and builds
 * the font atlas. Each frame wraps the caller's body in one undecorated window that fills the
 * display, then ends with Render. click and press_key set an input, run a frame, clear the input
 * and run a second frame, so ImGui sees the press and then the release. logged captures ImGui's
 * log text, and find_active_window searches the context's window list.
 */
#include "gui/headless_gui.h"

#include <imgui_internal.h>

#include <cstring>

HeadlessGui::HeadlessGui() : m_context(ImGui::CreateContext())
{
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(800.0f, 600.0f);
    io.DeltaTime = 1.0f / 60.0f;
    // No ini or log file, so test runs neither read nor write settings on disk.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.KeyMap[ImGuiKey_Enter] = KEY_ENTER;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // NewFrame requires a built font atlas. The pixel data is thrown away because nothing is ever
    // drawn.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
}

HeadlessGui::~HeadlessGui() { ImGui::DestroyContext(m_context); }

void HeadlessGui::frame(const std::function<void()>& body)
{
    ImGuiIO& io = ImGui::GetIO();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("Test", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    body();
    ImGui::End();
    ImGui::Render();
}

std::string HeadlessGui::logged(const std::function<void()>& body)
{
    std::string text;
    frame([&] {
        ImGui::LogToBuffer();
        body();
        // The text is copied while logging is still on, because LogFinish ends the capture.
        text = GImGui->LogBuffer.c_str();
        ImGui::LogFinish();
    });
    return text;
}

void HeadlessGui::click(ImVec2 position, const std::function<void()>& body)
{
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = position;
    io.MouseDown[0] = true;
    frame(body);
    io.MouseDown[0] = false;
    // The second frame sees the button up at the same position, which completes the click.
    frame(body);
}

void HeadlessGui::press_key(int key, const std::function<void()>& body)
{
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[key] = true;
    frame(body);
    io.KeysDown[key] = false;
    frame(body);
}

void HeadlessGui::type(const char* text, const std::function<void()>& body)
{
    ImGui::GetIO().AddInputCharactersUTF8(text);
    frame(body);
}

ImGuiWindow* HeadlessGui::find_active_window(const char* name_part)
{
    // Active means the window was submitted in the most recent frame; the first name match wins.
    for (ImGuiWindow* window : GImGui->Windows)
        if (window->Active && std::strstr(window->Name, name_part) != nullptr)
            return window;
    return nullptr;
}
