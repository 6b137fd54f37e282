#pragma once

#include "framework/registration.h"

#include <glm/vec3.hpp>

// Circles its object around the point where it started, in the parent's XZ plane; recipe
// icons use it to orbit above their building or table.
class Orbital : public core::Component {
    RTTI_DECLARE_TYPE(Orbital)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void update() override;

    float mDistance = 1.0f;      // radius of the circle
    float mRotationSpeed = 1.0f; // radians per second
    float mAngle = 0.0f;         // grows without wrapping; the icon's creator sets the start
    glm::vec3 centre{0.0f};      // the local position at initialize
};
