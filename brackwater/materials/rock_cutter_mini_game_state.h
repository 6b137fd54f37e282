#pragma once

#include "framework/registration.h"

#include <corvane/audio/sound_data.h>

#include <cstdint>

// The rock cutter's mini-game: the locked player (in WorkingState) presses action when the
// shrinking ring matches the target ring. A press inside the window counts two hits, a late
// one (the ring already smaller) one, an early one is a miss; every press restarts the ring.
// After MaxHits hits the product goes into the player's hands; an attack press destroys the
// material.
class RockCutterMiniGameState : public SM::State {
    RTTI_DECLARE_TYPE(RockCutterMiniGameState)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    enum class Press { good, late, miss };
    // How a press with the ring at world scale `ring` counts against the target ring: good
    // strictly inside (target - below, target + above), late below the window, else a miss.
    static Press judge_press(float ring, float target, float below, float above);

    void enter() override;
    void update() override;
    void exit() override;

    float period = 2.0f; // seconds for the ring to shrink to nothing; not serialised
    std::int32_t mMaxHits = 4;
    float mMaxRadius_offset = 0.4f; // how far below the target scale the window begins
    float mMinRadius_offset = 0.4f; // how far above the target scale the window ends
    audio::SoundData mClickOkSound;
    audio::SoundData mClickBadSound;
    std::uint32_t hits = 0;
    float cycle_time = 0.0f; // seconds since the ring last restarted

private:
    // Counts a press of the action button; false when the ring cannot be measured.
    bool count_press();
};
