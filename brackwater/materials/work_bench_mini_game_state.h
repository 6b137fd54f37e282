#pragma once

#include "framework/registration.h"
#include "framework/resource_types.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/audio/sounds_data.h>

#include <array>

// The workbench's mini-game: the locked player (in WorkingState) mashes the action button
// while a prompt blinks between a pressed and a released picture. Every press adds AddValue
// and plays one of three sounds, every frame takes SubValue. At 100 the product goes into the
// player's hands, and the player may act again only a second later; an attack press destroys
// the material.
class WorkBenchMiniGameState : public SM::State {
    RTTI_DECLARE_TYPE(WorkBenchMiniGameState)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    using PressSounds = audio::SoundsData<std::array<resource::Interface<audio::Sound>, 3>>;

    static constexpr float FINISHED_PROGRESS = 100.0f;
    // Seconds each prompt picture shows (a little more: the change comes on the next frame).
    static constexpr float PROMPT_TIME = 0.2f;
    static constexpr const char* PROMPT_DOWN_TEXTURE = "TR_ButtonDown";
    static constexpr const char* PROMPT_UP_TEXTURE = "TR_ButtonUp";

    void enter() override;
    void update() override;
    void exit() override;

    // Advances the blinking prompt.
    void toggle_prompt();
    // Plays the first of the three sounds that is set, from a random one on, cyclically.
    static void play_press_sound(audio::SoundEmitter& emitter, const PressSounds& sounds);

    float mAddValue = 10.0f; // progress per press
    float mSubValue = 1.0f;  // progress lost per frame
    float progress = 0.0f;
    float prompt_timer = 0.0f;
    float act_delay = 1.0f; // seconds after the game before the player may act; not serialised
    bool prompt_down = true; // the prompt's next picture is the pressed one
    PressSounds mButtonPressSounds;
};
