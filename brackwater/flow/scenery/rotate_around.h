#pragma once

#include "framework/registration.h"

#include <glm/vec2.hpp>

#include <string>

// Circles its object around the object named Target on the horizontal plane, at the distance
// it stood from it at initialize, keeping the same side toward the centre.
class RotateAround : public core::Component {
    RTTI_DECLARE_TYPE(RotateAround)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr float FULL_TURN = 6.2831855f;

    void initialize() override;
    void update() override;

    std::string mTarget;
    float mAngularVelocity = 0.0f; // radians per second
    glm::vec2 centre{0.0f};        // x and z of the target's world position
    float radius = 0.0f;           // 0 keeps the object still
    float angle = 0.0f;            // starts at 0 whatever the object's place around the target
};
