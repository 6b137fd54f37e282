#pragma once

#include "framework/registration.h"
#include "framework/resource_types.h"

#include <corvane/input/button.h>
#include <corvane/input/key.h>

#include <glm/vec3.hpp>

#include <array>

// Loads its next level once one of its keys or its button has been held long enough; while
// it is held, its object pulses in size and brightness.
class ChangeLevelOnHold : public core::Component {
    RTTI_DECLARE_TYPE(ChangeLevelOnHold)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // The timer's value once the load has been asked for.
    static constexpr float REQUESTED = -1.0f;

    void initialize() override;
    void update() override;

    std::array<Key, 2> mKeys{};
    Button mButton{};
    resource::Interface<space::Level> mNextLevel;
    float mHoldTime = 0.0f; // seconds
    float timer = 0.0f;
    float mFadeDuration = 0.5f; // 0 or less loads at once
    glm::vec3 rest_scale{1.0f}; // the object's scale at initialize
    bool held = false;

private:
    bool is_held() const;
};
