#pragma once

#include "framework/registration.h"
#include "framework/resource_types.h"

#include <corvane/input/button.h>
#include <corvane/input/key.h>

#include <array>

// Loads its next level when, after a wait, one of its keys or its button is pressed.
class ChangeLevelOnInput : public core::Component {
    RTTI_DECLARE_TYPE(ChangeLevelOnInput)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void update() override;

    std::array<Key, 2> mKeys{};
    Button mButton{};
    resource::Interface<space::Level> mNextLevel;
    float mWaitTime = 0.0f; // seconds after the level starts before input counts
    float timer = 0.0f;
    float mFadeDuration = 0.5f; // 0 or less loads at once
};
