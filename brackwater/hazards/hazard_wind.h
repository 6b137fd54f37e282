#pragma once

#include "framework/registration.h"
#include "framework/resource_types.h"

#include <glm/vec3.hpp>

// The level's wind: an endless series of weak winds and gusts, each with its own horizontal
// direction, peak force and duration. A wind's force swells and dies away as half a sine over
// its duration, and its direction turns from the last one within its first second. The
// direction bends the grass (the "grass" program's "windPower"); AffectedByWind pushes bodies.
class HazardWind : public core::Component {
    RTTI_DECLARE_TYPE(HazardWind)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr const char* GRASS_PROGRAM = "grass";
    static constexpr const char* WIND_UNIFORM = "windPower";
    // Seconds a new direction takes to take over from the last.
    static constexpr float TURN_TIME = 1.0f;

    void initialize() override;
    void update() override;
    // Starts the next wind.
    void new_gust();

    float mWeakMinForce = 0.0f;
    float mWeakMaxForce = 0.0f;
    float mGustMinForce = 0.0f;
    float mGustMaxForce = 0.0f;
    float mMinWeakTime = 0.0f;
    float mMaxWeakTime = 0.0f;
    float mMinGustTime = 0.0f;
    float mMaxGustTime = 0.0f;
    float mGustProbability = 0.0f; // that the next wind is a gust
    bool mEnabled = false;         // the wind runs only while set

    glm::vec3 direction{0.0f};          // the current direction: the shader's and the bodies'
    glm::vec3 previous_direction{0.0f}; // of the last wind
    glm::vec3 target_direction{0.0f};   // of the current wind
    float timer = 0.0f;                 // into the current wind
    float force = 0.0f;                 // the current force
    float duration = 0.0f;              // of the current wind
    float peak_force = 0.0f;            // of the current wind
    resource::Interface<Program> grass;
    bool gust = false;                  // the current wind is a gust (the demo log tells of it)
};
