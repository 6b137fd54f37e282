#pragma once

namespace test {

// A Dear ImGui context without a renderer, for the tests of inspectors: an 800 × 600 display
// at 60 frames a second, no settings file, its font atlas built. ImGui::DestroyContext ends it.
void create_headless_imgui();

} // namespace test
