/*
 * Drops bombs at random spots over an area. update counts seconds, and once Period has passed it
 * calls drop_bomb. drop_bomb creates a bomb from the Bomb archetype, places it at height YOffset
 * at a random x and z inside a box built from the owner's world position and scale, writes its
 * fuse and, if asked, hangs a parachute on it. A missing or incomplete archetype is reported and
 * that drop is skipped. initialize passes both archetypes to refuse_spawn_loop before any drop.
 */
#include "hazards/spawn_random_bombs.h"

#include "framework/spawn_loop.h"
#include "hazards/parachute.h"
#include "items/bomb.h"
#include "player/missing_object_report.h"

#include <corvane/application/time.h>
#include <corvane/audio/sound_emitter.h>
#include <corvane/collision/aabb.h>
#include <corvane/core/game_object.h>
#include <corvane/random/random.h>
#include <corvane/space/space.h>

RTTI_DEFINE_TYPE(SpawnRandomBombs, core::Component);
REQUIRE_COMPONENT(SpawnRandomBombs, audio::SoundEmitter);
PROPERTY_REGISTER(SpawnRandomBombs)
{
    using S = SpawnRandomBombs;
    property::add_property(S::PROPERTIES, "mPeriod", &S::mPeriod);
    property::add_property(S::PROPERTIES, "mYOffset", &S::mYOffset);
    property::add_property(S::PROPERTIES, "mBombDuration", &S::mBombDuration);
    property::add_property(S::PROPERTIES, "mUseParachute", &S::mUseParachute);
    property::add_property(S::PROPERTIES, "mBomb", &S::mBomb);
    property::add_property(S::PROPERTIES, "mParachute", &S::mParachute);
    property::add_property(S::PROPERTIES, "mBombGenerationSound", &S::mBombGenerationSound);
}

void SpawnRandomBombs::initialize()
{
    refuse_spawn_loop(*this, "Bomb", mBomb);
    refuse_spawn_loop(*this, "Parachute", mParachute);
}

void SpawnRandomBombs::update()
{
    // A period of 0 or less would drop a bomb every frame.
    if (mPeriod <= 0.0f)
        return;
    timer += Time::dt;
    if (timer < mPeriod)
        return;
    drop_bomb();
    // The timer restarts even when drop_bomb reported a failure, so the next try waits a full
    // period. The overshoot is dropped: with Period 60 and a frame that crosses at 60.02, the next
    // count starts from 0, not 0.02.
    timer = 0.0f;
}

void SpawnRandomBombs::drop_bomb()
{
    const math::Transform area = owner().world_transform();
    // The owner's world position and scale go in as they are; x and z are drawn between the box's
    // min and max, and its y range is not used.
    const collision::AABB box(area.position, area.scale);
    const core::ObjectPtr bomb = space().add_object_from_archetype(mBomb);
    if (!bomb) {
        report_missing_object("bomb rain bomb",
                              "The bomb rain \"" + owner().name() + "\" has no \"Bomb\" it can create: no bomb falls.");
        return;
    }
    auto* fuse = bomb->get<Bomb>();
    if (!fuse) {
        report_missing_object("bomb rain fuse", "The bomb rain \"" + owner().name() +
                                                    "\" creates a \"Bomb\" without a Bomb component: it is not dropped.");
        // A bomb without a Bomb component would have no fuse to set, so it is removed rather than
        // left in the space.
        bomb->destroy();
        return;
    }
    glm::vec3& position = bomb->transform().position;
    position.y = mYOffset;
    // x is drawn before z.
    position.x = random::Float(box.min.x, box.max.x);
    position.z = random::Float(box.min.z, box.max.z);
    // Each bomb's own fuse value is overwritten.
    fuse->mTimeUntilExplosion = mBombDuration;

    // The && skips hang_parachute entirely when parachutes are off. The flag is also false when
    // the parachute could not be made.
    last_under_parachute = mUseParachute && hang_parachute(*bomb);
    ++bombs_dropped;
    if (mBombGenerationSound.has_sound())
        if (auto* emitter = owner().get<audio::SoundEmitter>())
            emitter->play(mBombGenerationSound);
}

bool SpawnRandomBombs::hang_parachute(core::GameObject& bomb)
{
    const core::ObjectPtr parachute = space().add_object_from_archetype(mParachute);
    // A failed creation and an object without a Parachute component are handled the same way.
    auto* canopy = parachute ? parachute->get<Parachute>() : nullptr;
    if (!canopy) {
        report_missing_object("bomb rain parachute", "The bomb rain \"" + owner().name() +
                                                         "\" has no \"Parachute\" with a Parachute component it can "
                                                         "create: its bombs fall without one.");
        if (parachute)
            parachute->destroy();
        return false;
    }
    // The archetype's position is an offset from the bomb.
    parachute->transform().position += bomb.transform().position;
    parachute->parent_to_and_keep_world_transform(&bomb);
    canopy->open();
    return true;
}
