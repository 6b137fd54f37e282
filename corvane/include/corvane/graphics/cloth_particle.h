#pragma once

#include <corvane/export.h>

#include <glm/vec3.hpp>

namespace graphics::cloth {

// One point of a cloth grid. A pinned particle stays where it was pinned.
class CORVANE_API Particle {
public:
    Particle() = default;
    explicit Particle(const glm::vec3& position) : mPosition(position) {}

    void pin() { mPinned = true; }
    void unpin() { mPinned = false; }
    bool is_pinned() const { return mPinned; }

    // In the cloth's own space.
    const glm::vec3& position() const { return mPosition; }

private:
    glm::vec3 mPosition{0.0f};
    bool mPinned = false;
};

} // namespace graphics::cloth
