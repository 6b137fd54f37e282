#pragma once

#include "framework/registration.h"
#include "framework/resource_types.h"

#include <corvane/audio/sound_data.h>
#include <corvane/interpolation/action_queue.h>

struct Victory;

// Ends a round: on a red, blue or draw Victory it holds its space still, slides its sign in
// and out, fades the screen to black and loads the level set for that result. The space is
// paused meanwhile, so the sign drives its own two queues from paused_update.
class VictorySign : public core::Component {
    RTTI_DECLARE_TYPE(VictorySign)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr float SIGN_START_X = -3.0f;

    void initialize() override;
    void paused_update() override;
    // Gives back the hold on the space: the sign goes when the next level replaces this one.
    void shutdown() override;

    void on_victory(const Victory& event);
    void show(resource::Interface<space::Level> level);

    resource::Interface<space::Level> mRedVictory;
    resource::Interface<space::Level> mBlueVictory;
    resource::Interface<space::Level> mDraw;
    resource::Interface<space::Level> level_to_load; // chosen by the last Victory
    audio::SoundData mEndSound;
    bool shown = false;
    float timer = 0.0f; // seconds since the sign was shown, counted in paused frames
    float mTimeUntilFade = 3.0f;
    float mFadeDuration = 3.0f;
    interpolation::ActionQueue sign_queue;
    interpolation::ActionQueue fade_queue;
    bool holding = false;        // holds its space still
    bool fade_started = false;   // the one fade to the next level is under way
    bool level_requested = false; // the next level is asked for: later victories change nothing

private:
    void release_hold();
};
