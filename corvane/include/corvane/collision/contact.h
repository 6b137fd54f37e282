#pragma once

#include <glm/vec3.hpp>

namespace collision {

// Where two shapes touch, as seen by the object that receives the event.
struct Contact {
    // A point inside the overlap (the middle of it for two boxes).
    glm::vec3 point{0.0f};
    // Unit vector from the receiving shape towards the other shape.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    // How deep the shapes overlap along the normal; 0 when they only touch.
    float penetration = 0.0f;
};

} // namespace collision
