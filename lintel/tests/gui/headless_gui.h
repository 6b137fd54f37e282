#pragma once

#include <imgui.h>

#include <functional>
#include <string>

struct ImGuiWindow;

// A Dear ImGui context without a renderer: one full-screen window per frame,
// mouse and keys driven through ImGuiIO as a platform backend would.
class HeadlessGui {
public:
    static constexpr int KEY_ENTER = 13;

    HeadlessGui();
    ~HeadlessGui();

    HeadlessGui(const HeadlessGui&) = delete;
    HeadlessGui& operator=(const HeadlessGui&) = delete;

    void frame(const std::function<void()>& body);
    // One frame; the text the body wrote, as ImGui logs it.
    std::string logged(const std::function<void()>& body);
    // Press in one frame and release in the next, with the mouse at position.
    void click(ImVec2 position, const std::function<void()>& body);
    // Key down for one frame, up in the next.
    void press_key(int key, const std::function<void()>& body);
    void type(const char* text, const std::function<void()>& body);

    // A window drawn in the last frame whose name contains name_part (children are named parent/child_id).
    static ImGuiWindow* find_active_window(const char* name_part);

private:
    ImGuiContext* m_context;
};
