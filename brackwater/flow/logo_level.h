#pragma once

#include "framework/registration.h"
#include "framework/resource_types.h"

#include <corvane/core/tag.h>
#include <corvane/input/button.h>
#include <corvane/input/key.h>

#include <cstdint>

class Sprite;

// The intro: a first logo, the controller screen, a second logo and the title, separated by
// fades of the full-screen overlay sprite on its own object; then it waits for the player,
// fades out and loads the next level. The skip key loads the next level at any moment.
class LogoLevel : public core::Component {
    RTTI_DECLARE_TYPE(LogoLevel)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // The steps of the sequence, in order; each is entered once.
    enum Step : std::uint32_t {
        first_logo,
        first_logo_fade_out,
        controller_fade_in,
        controller_shown,
        controller_fade_out,
        second_logo_fade_in,
        second_logo_shown,
        second_logo_fade_out,
        title_fade_in,
        title_shown,
        waiting_for_player,
        final_fade_out,
    };

    void initialize() override;
    void update() override;

    // Hides the sprite of every object of the space with this tag.
    void hide_tagged(Tag tag);

    float timer = 0.0f; // seconds in the current step
    std::uint32_t step = first_logo;
    Sprite* overlay = nullptr;
    float mOrvanelTime = 2.0f;
    float mOrvanelFadeOutTime = 1.0f;
    float mControllerFadeInTime = 1.0f;
    float mControllerTime = 2.0f;
    float mControllerFadeOutTime = 1.0f;
    float mQuillmorFadeInTime = 1.0f;
    float mQuillmorTime = 2.0f;
    float mQuillmorFadeOut = 1.0f;
    float mMarrowickInTime = 1.0f;
    float mMarrowickWaitTime = 1.0f;
    float final_fade_time = 0.5f;
    Key mContinueKey{13};   // Enter
    Button mContinueButton{12};
    Key mSkipKey{27};       // Escape
    Tag mOrvanelTag{9};
    Tag controller_tag{11}; // the controller screen's objects
    Tag mQuillmorTag{10};
    resource::Interface<space::Level> mNextLevel;

private:
    // One frame of steps 0 to 9, each shown for its own time.
    void run_timed_step();
    void set_overlay_alpha(float alpha);
    bool continue_pressed() const;
};
