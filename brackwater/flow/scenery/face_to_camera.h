#pragma once

#include "framework/registration.h"

#include <glm/gtc/quaternion.hpp>

// Turns its object with the first camera of its space, so that it keeps, relative to the
// camera, the world rotation it had at initialize (a sprite stays facing the view).
class FaceToCamera : public core::Component {
    RTTI_DECLARE_TYPE(FaceToCamera)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void update() override;

    glm::quat initial_rotation{1.0f, 0.0f, 0.0f, 0.0f}; // world rotation at initialize
};
