#pragma once

#include "flow/side.h"
#include "framework/registration.h"

// A trigger icon of the team-selection screen: bright while any controller pulls the trigger
// of its side past the threshold.
class SaturateTrigger : public core::Component {
    RTTI_DECLARE_TYPE(SaturateTrigger)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr float TRIGGER_THRESHOLD = 0.8f;

    void update() override;

    Side mSide = Side::left;
    float mOriginal = 1.0f;  // grey level while released
    float mSaturated = 2.0f; // grey level while pulled
};
