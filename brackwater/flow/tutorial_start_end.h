#pragma once

#include "framework/registration.h"
#include "framework/resource_types.h"

#include <corvane/core/object_ptr.h>

// Brackets the tutorial level: shows the sign "PreTutorialSign" when the level starts (the
// level presentation takes it away), and once two sign boards have played their ending texts
// it announces the end and fades to the next level.
class TutorialStartEnd : public core::Component {
    RTTI_DECLARE_TYPE(TutorialStartEnd)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr const char* PRE_TUTORIAL_SIGN_NAME = "PreTutorialSign";
    // Sign boards that must finish their ending texts before the tutorial ends.
    static constexpr int BOARDS_TO_FINISH = 2;
    static constexpr float FADE_SECONDS = 0.5f;

    void initialize() override;
    void update() override;

    float mTimeUntilChange = 5.0f; // wait between the last finished board and the end
    resource::Interface<space::Level> mNextLevel;
    int progress = 0;  // boards that have finished their ending texts; the boards count it up
    float timer = 0.0f;
    core::ObjectPtr pre_tutorial_sign; // read by the level presentation
    bool ended = false; // the end event and the fade happen once
};
