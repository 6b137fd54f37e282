#pragma once

#include "framework/registration.h"

// The loading screen's bar: grows from its left end with the loading progress of the
// resource::LoadingScreen on its object, reaching its authored place and width when done.
class LoadingBar : public core::Component {
    RTTI_DECLARE_TYPE(LoadingBar)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void update() override;

    float full_width = 0.0f; // the authored scale x
    float start_x = 0.0f;    // the bar's position x at progress 0
    float end_x = 0.0f;      // the authored position x
};
