#pragma once

#include "tests/support/message_box_capture.h"
#include "tests/support/scene.h"

#include <glm/vec3.hpp>

#include <cmath>
#include <cstddef>
#include <string>

namespace test {

// The shared scene over the scenery fixtures, with the error boxes a level's missing pieces
// raise kept for the test.
class SceneryScene : public Scene {
protected:
    SceneryScene() : Scene("flow/scenery") {}

    void run_seconds(float seconds) { run_frames(static_cast<std::uint64_t>(std::lround(seconds * 60.0f))); }
    // How many error boxes name this text.
    std::size_t reports_of(const std::string& text) const
    {
        std::size_t count = 0;
        for (const MessageBox& box : boxes.boxes)
            count += box.text.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    MessageBoxCapture boxes;
};

inline bool is_finite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace test
