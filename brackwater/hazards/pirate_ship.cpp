#include "hazards/pirate_ship.h"

#include "framework/spawn_loop.h"
#include "player/missing_object_report.h"

#include <corvane/application/time.h>
#include <corvane/audio/sound_emitter.h>
#include <corvane/core/game_object.h>
#include <corvane/space/space.h>

#include <algorithm>
#include <cmath>

RTTI_DEFINE_TYPE(PirateShip, core::Component);
REQUIRE_COMPONENT(PirateShip, audio::SoundEmitter);
PROPERTY_REGISTER(PirateShip)
{
    using S = PirateShip;
    property::add_property(S::PROPERTIES, "mMovementAxis", &S::mMovementAxis);
    property::add_property(S::PROPERTIES, "mMinPos", &S::mMinPos);
    property::add_property(S::PROPERTIES, "mMaxPos", &S::mMaxPos);
    property::add_property(S::PROPERTIES, "mVelocity", &S::mVelocity);
    property::add_property(S::PROPERTIES, "mBombStartPos", &S::mBombStartPos);
    property::add_property(S::PROPERTIES, "mBombEndPos", &S::mBombEndPos);
    property::add_property(S::PROPERTIES, "mBombSpawnerArchetype", &S::mBombSpawnerArchetype);
    property::add_property(S::PROPERTIES, "mEvilLaughSound", &S::mEvilLaughSound);
}

float& PirateShip::coordinate() const
{
    return owner().transform().position[static_cast<int>(mMovementAxis.value)];
}

namespace {

// Whether steps of this size carry a position from `from` to `to`. Far from 0 the floats lie
// farther apart, and a step of less than half their spacing is lost to rounding: the position
// would stop short for good.
bool steps_reach(float from, float to, float step)
{
    if (from + step >= to)
        return true;
    const float widest = std::max(std::abs(from), std::abs(to));
    return step > (widest - std::nextafter(widest, 0.0f)) / 2.0f;
}

} // namespace

void PirateShip::initialize()
{
    refuse_spawn_loop(*this, "BombSpawnerArchetype", mBombSpawnerArchetype);
    coordinate() = mMinPos;
    // A ship that never reaches MaxPos would stay for good, and every period adds another.
    if (mVelocity <= 0.0f) {
        report_missing_object("pirate ship velocity",
                              "The pirate ship \"" + owner().name() +
                                  "\" has a Velocity of 0 or less and would never reach its MaxPos: it is removed.");
        owner().destroy();
        return;
    }
    if (!steps_reach(mMinPos, mMaxPos, Time::dt * mVelocity)) {
        report_missing_object("pirate ship way", "The pirate ship \"" + owner().name() +
                                                     "\" sails too slowly for numbers as large as its MinPos or "
                                                     "MaxPos and would stop short of MaxPos: it is removed.");
        owner().destroy();
    }
}

void PirateShip::update()
{
    float& position = coordinate();
    position += Time::dt * mVelocity;
    const float p = position;
    // The rest of the frame still runs: the spawner goes with the ship at the end of it.
    if (p >= mMaxPos)
        owner().destroy();
    if (!bomb_spawner && mBombStartPos <= p && p < mBombEndPos)
        take_bomb_spawner(p);
    if (bomb_spawner && p >= mBombEndPos)
        bomb_spawner->destroy();
}

void PirateShip::take_bomb_spawner(float position)
{
    core::GameObject& ship = owner();
    bomb_spawner = space().add_object_from_archetype(mBombSpawnerArchetype);
    if (!bomb_spawner) {
        report_missing_object("pirate ship bomb spawner",
                              "The pirate ship \"" + ship.name() +
                                  "\" has no \"BombSpawnerArchetype\" it can create: it sails without bombs.");
        return;
    }
    bomb_spawner->transform().position[static_cast<int>(mMovementAxis.value)] = position;
    // Travels with the ship from now on.
    ship.add_child_and_keep_world_transform(*bomb_spawner);
    if (auto* emitter = ship.get<audio::SoundEmitter>())
        emitter->play(mEvilLaughSound);
}
