#pragma once

#include "framework/registration.h"
#include "framework/resource_types.h"

#include <corvane/audio/sound_data.h>

#include <cstdint>

// Bomb rain over the box of its object's world position and scale: every Period a bomb appears
// at a random x and z inside the box, at the height YOffset, optionally under a parachute.
class SpawnRandomBombs : public core::Component {
    RTTI_DECLARE_TYPE(SpawnRandomBombs)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void update() override;

    float mPeriod = 60.0f;       // seconds between two bombs; 0 or less: none
    float mYOffset = 15.0f;      // the bombs' height (a world y, not added to anything)
    float mBombDuration = 45.0f; // fuse written into each bomb
    bool mUseParachute = true;
    resource::Interface<core::Archetype> mBomb;      // with a Bomb
    resource::Interface<core::Archetype> mParachute; // with a Parachute; its position is an offset from the bomb
    audio::SoundData mBombGenerationSound;

    float timer = 0.0f; // since the last bomb
    // What the rain made, for those that tell it: the bombs that fell, and whether the last one
    // hangs under a parachute.
    std::uint64_t bombs_dropped = 0;
    bool last_under_parachute = false;

private:
    void drop_bomb();
    // Whether the parachute hangs.
    bool hang_parachute(core::GameObject& bomb);
};
