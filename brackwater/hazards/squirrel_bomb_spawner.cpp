/*
 * Runs one squirrel's drop as a small state machine on moving and descending. spawn creates the
 * bomb, places it at bomb_offset with its body disabled and its fuse stopped, and sets moving.
 * From then on update calls move. move lowers the squirrel from start_height to YMin over
 * TimeToMove while carry_bomb keeps the bomb beside it, then release_bomb restores the body and
 * fuse, and the squirrel climbs back over the same time. timer first counts the idle wait and then
 * the time on the current leg; it is reset at each change of phase.
 */
#include "hazards/squirrel_bomb_spawner.h"

#include "framework/spawn_loop.h"
#include "items/bomb.h"
#include "player/missing_object_report.h"
#include "player/pick_able.h"

#include <corvane/application/time.h>
#include <corvane/audio/sound_emitter.h>
#include <corvane/core/game_object.h>
#include <corvane/physics/rigid_body.h>
#include <corvane/space/space.h>

RTTI_DEFINE_TYPE(SquirrelBombSpawner, core::Component);
REQUIRE_COMPONENT(SquirrelBombSpawner, audio::SoundEmitter);
PROPERTY_REGISTER(SquirrelBombSpawner)
{
    using S = SquirrelBombSpawner;
    property::add_property(S::PROPERTIES, "mPeriod", &S::mPeriod);
    property::add_property(S::PROPERTIES, "mBombZOffset", &S::mBombZOffset);
    property::add_property(S::PROPERTIES, "mYMin", &S::mYMin);
    property::add_property(S::PROPERTIES, "mTimeToMove", &S::mTimeToMove);
    property::add_property(S::PROPERTIES, "mBombDuration", &S::mBombDuration);
    property::add_property(S::PROPERTIES, "mBombArchetype", &S::mBombArchetype);
    property::add_property(S::PROPERTIES, "mSpawnSound", &S::mSpawnSound);
    property::add_property(S::PROPERTIES, "mListenToManager", &S::mListenToManager);
}

namespace {

// The bomb hangs this share of the squirrel's height scale below its origin.
constexpr float BOMB_DROP_BELOW = 0.8f;

// A bomb without a PickAble never counts as held.
bool held_by_a_player(const core::GameObject& bomb)
{
    const auto* pickable = bomb.get<PickAble>();
    return pickable && pickable->holder_object;
}

} // namespace

void SquirrelBombSpawner::initialize()
{
    refuse_spawn_loop(*this, "BombArchetype", mBombArchetype);
    const math::Transform& transform = owner().transform();
    // The top of the path is the local y at initialize.
    start_height = transform.position.y;
    // bomb_offset is fixed here, so later turns or rescaling of the squirrel do not change it. For
    // example, forward (0, 0, 1), BombZOffset 0.5 and scale y 2 give (0, -1.6, 0.5).
    bomb_offset = transform.forward() * mBombZOffset;
    bomb_offset.y -= BOMB_DROP_BELOW * transform.scale.y;
}

void SquirrelBombSpawner::update()
{
    if (moving) {
        move();
        return;
    }
    // A period of 0 or less would drop a bomb every frame.
    if (mListenToManager || mPeriod <= 0.0f)
        return;
    timer += Time::dt;
    // The period count stops while a drop is under way and starts again from 0 after the climb
    // back.
    if (timer >= mPeriod)
        spawn();
}

void SquirrelBombSpawner::spawn()
{
    // A new drop mid-way would leave the carried bomb hanging, frozen, for good.
    if (moving)
        return;
    // Reset before the checks, so a failed creation also waits a full period before the next try.
    timer = 0.0f;
    bomb = space().add_object_from_archetype(mBombArchetype);
    if (!bomb) {
        report_missing_object("squirrel bomb", "The squirrel \"" + owner().name() +
                                                   "\" has no \"BombArchetype\" it can create: it drops nothing.");
        return;
    }
    // Both components are required because the lines below dereference them.
    if (!bomb->get<phy::RigidBody>() || !bomb->get<Bomb>()) {
        report_missing_object("squirrel bomb parts", "The squirrel \"" + owner().name() +
                                                         "\" drops an archetype without a RigidBody and a Bomb: "
                                                         "it drops nothing.");
        bomb->destroy();
        // Cleared so that move, carry_bomb and release_bomb ignore the removed object.
        bomb = nullptr;
        return;
    }
    bomb->transform().position = owner().transform().position + bomb_offset;
    bomb->get<phy::RigidBody>()->set_enabled(false);
    Bomb& fuse = *bomb->get<Bomb>();
    fuse.mTimeUntilExplosion = mBombDuration;
    // The fuse stays stopped while the bomb is carried; release_bomb starts it.
    fuse.fuse_running = false;
    if (!muted && mSpawnSound.has_sound())
        if (auto* emitter = owner().get<audio::SoundEmitter>())
            emitter->play(mSpawnSound);
    moving = true;
}

void SquirrelBombSpawner::move()
{
    timer += Time::dt;
    math::Transform& transform = owner().transform();
    if (descending) {
        if (timer < mTimeToMove) {
            // Linear descent: with start 10, YMin 0, TimeToMove 2 and timer 0.5, y is 10 + 0.25 *
            // (0 - 10) = 7.5. A TimeToMove of 0 never enters this branch, so there is no division
            // by zero.
            transform.position.y = start_height + timer / mTimeToMove * (mYMin - start_height);
            carry_bomb();
            return;
        }
        release_bomb();
        // Snaps to the bottom, since the last frame's timer usually passes TimeToMove.
        transform.position.y = mYMin;
        timer = 0.0f;
        descending = false;
        return;
    }
    if (timer < mTimeToMove) {
        transform.position.y = mYMin + timer / mTimeToMove * (start_height - mYMin);
        return;
    }
    transform.position.y = start_height;
    timer = 0.0f;
    descending = true;
    // Ready for the next drop. update resumes the period count, with timer already at 0.
    moving = false;
}

void SquirrelBombSpawner::carry_bomb()
{
    if (!bomb)
        return;
    // A player took it out of the squirrel's paws: it is the player's now, live.
    if (held_by_a_player(*bomb)) {
        // Release clears bomb, so later frames of the descent leave the player's bomb alone.
        release_bomb();
        return;
    }
    bomb->transform().position = owner().transform().position + bomb_offset;
}

void SquirrelBombSpawner::release_bomb()
{
    if (bomb) {
        if (auto* body = bomb->get<phy::RigidBody>())
            body->set_enabled(true);
        if (auto* fuse = bomb->get<Bomb>())
            fuse->fuse_running = true;
    }
    bomb = nullptr;
}

void SquirrelBombSpawner::shutdown()
{
    // A bomb is carried only on the way down; on the way up it has already been let go.
    if (moving && descending)
        release_bomb();
}
