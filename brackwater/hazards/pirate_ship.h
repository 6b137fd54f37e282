#pragma once

#include "framework/registration.h"
#include "framework/resource_types.h"

#include <corvane/audio/sound_data.h>
#include <corvane/core/axis.h>
#include <corvane/core/object_ptr.h>

// The pirate ship created by PirateShipAcornSpawner. It sails along one world axis from MinPos
// toward MaxPos, carries a bomb spawner (laughing as it takes it) over the stretch from
// BombStartPos to BombEndPos, and removes itself at MaxPos.
class PirateShip : public core::Component {
    RTTI_DECLARE_TYPE(PirateShip)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void update() override;

    Axis mMovementAxis;        // the coordinate of the position that moves
    float mMinPos = 0.0f;      // where it starts
    float mMaxPos = 0.0f;      // where it leaves
    float mVelocity = 0.0f;    // units per second, toward growing values
    float mBombStartPos = 0.0f;
    float mBombEndPos = 0.0f;
    resource::Interface<core::Archetype> mBombSpawnerArchetype;
    audio::SoundData mEvilLaughSound; // played as the spawner is taken on board

    core::ObjectPtr bomb_spawner; // the spawner carried now

private:
    float& coordinate() const;
    void take_bomb_spawner(float position);
};
