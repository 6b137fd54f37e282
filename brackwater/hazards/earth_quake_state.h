#pragma once

#include "framework/registration.h"

#include <corvane/core/object_ptr.h>

#include <glm/vec2.hpp>

#include <cstdint>

// The mole's local earthquake: the buildings within reach drop some delivered materials at
// once, everybody hears of it through EarthQuakeEvent, and the camera bounces up and down or
// back and forth within its bands, which shrink to nothing over the last "stopStart" seconds
// of "shakeTime"; then the mole digs again. The camera is not put back afterwards.
class EarthQuakeState : public SM::State {
    RTTI_DECLARE_TYPE(EarthQuakeState)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // A band this close to nothing has stopped shaking.
    static constexpr float STILL_BAND = 0.01f;

    void initialize() override;
    void enter() override;
    void update() override;

    float mRadiusAffected = 1.0f; // buildings within √3 times this of the mole are reached
    float step = 0.1f;            // camera movement per update
    float shakeTime = 1.0f;       // seconds of shaking, the dying-away included
    float stopStart = 0.5f;       // seconds of dying-away at the end
    glm::vec2 Yinterval{0.0f};    // camera height band from its start height: (upper, lower)
    glm::vec2 Zinterval{0.0f};    // camera depth band from its start depth: (upper, lower)
    float mReducingInterval = 1.3f; // kept for the data; nothing reads it
    std::uint32_t mEffect = 2;      // delivered materials each building reached drops

    float shake_elapsed = 0.0f;
    glm::vec2 current_y{0.0f}; // the bands in use, shrinking while the shaking dies away
    glm::vec2 current_z{0.0f};
    core::ObjectPtr camera; // the object of the space's first camera
    float camera_y0 = 0.0f;
    float camera_z0 = 0.0f;
    float reduction = 0.0f; // of the dying-away: 0 to 1
    float z_direction = 1.0f;
    float y_direction = 1.0f;

private:
    void find_camera();
    void drop_materials_in_reach();
    void shake_camera(float amount);
};
