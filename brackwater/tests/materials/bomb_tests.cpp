/*
 * Tests the bomb. Its fuse blinks and beeps faster in three phases and then explodes. The tests
 * check the explosion event and what it shows and hides, destruction tied to the explosion sound,
 * bombs that lack their effect or sound, and detaching the sound when the object is destroyed. The
 * fixture loads an empty room and logs Explosion events. lying_bomb spawns a bomb at (0, 5, 0),
 * makes its rigid body non-dynamic so it hangs still, and sets the fuse in seconds. beeps() counts
 * the "BombBeep" entries in the emitter's history.
 */
#include "materials_scene.h"

#include "items/bomb.h"
#include "items/explosion.h"

#include <corvane/application/time.h>
#include <corvane/audio/sound_emitter.h>
#include <corvane/collision/collider.h>
#include <corvane/core/object_destruction.h>
#include <corvane/event/event_handler.h>
#include <corvane/graphics/particle_emitter.h>
#include <corvane/graphics/textured_model_mix.h>
#include <corvane/physics/rigid_body.h>

#include <cmath>
#include <vector>

namespace test {
namespace {

class BombTest : public MaterialsScene {
protected:
    void SetUp() override
    {
        MaterialsScene::SetUp();
        load("empty_room.json");
    }

    // A bomb of the data folder, lying still in the air where nothing touches it.
    Bomb& lying_bomb(float fuse)
    {
        const core::ObjectPtr object = spawn("Bomb", {0.0f, 5.0f, 0.0f});
        object->get<phy::RigidBody>()->set_dynamic_state(false);
        Bomb& bomb = *object->get<Bomb>();
        bomb.mTimeUntilExplosion = fuse;
        return bomb;
    }

    std::size_t beeps(const Bomb& bomb) const
    {
        std::size_t count = 0;
        for (const auto& sound : bomb.owner().get<audio::SoundEmitter>()->history())
            count += sound.sound.key() == "BombBeep";
        return count;
    }

    EventLog<Explosion> explosions;
};

// The fuse's timeline in frames of 1/60 s: no blink before 34 % of the fuse has burnt, then
// one beep per flash at blink speeds 10, 20 and 40 (flashes 2 pi / speed seconds apart).
TEST_F(BombTest, TheFuseBlinksEverFasterAndBeepsAtEachFlashUntilItExplodes)
{
    struct Phase {
        float from, to; // seconds burnt
        float flash_period;
    };
    // Two fuse lengths show that every timing scales with the fuse.
    for (float fuse : {60.0f, 10.0f}) {
        SCOPED_TRACE(fuse);
        Bomb& bomb = lying_bomb(fuse);
        const core::ObjectPtr object = bomb.owner().self();
        // rest_mix is the mix the model has when it isn't blinking, so the first frame whose mix
        // differs marks the first blink.
        const float rest = bomb.rest_mix;
        const Phase phases[] = {
            {0.34f * fuse, 0.67f * fuse, 6.2831853f / 10.0f},
            {0.67f * fuse, 0.85f * fuse, 6.2831853f / 20.0f},
            {0.85f * fuse, fuse, 6.2831853f / 40.0f},
        };
        std::vector<float> beep_times;
        float first_blink = -1.0f;
        std::uint64_t frame = 0;
        // The loop stops when the object is gone or has exploded, with a cap of 10000 frames.
        while (object && explosions.count() == 0 && frame < 10000) {
            const std::size_t before = beeps(bomb);
            run_frame();
            ++frame;
            // Time counts seconds burnt: frame × DT.
            const float time = static_cast<float>(frame) * DT;
            if (first_blink < 0.0f && bomb.mix_model->mix() != rest)
                first_blink = time;
            if (beeps(bomb) > before)
                beep_times.push_back(time);
        }
        ASSERT_EQ(explosions.count(), 1u);
        // Within a frame either way: sums of the step drift from the exact seconds.
        EXPECT_NEAR(static_cast<float>(frame) * DT, fuse, 1.5f * DT);
        EXPECT_NEAR(first_blink, 0.34f * fuse, 1.5f * DT);
        ASSERT_FALSE(beep_times.empty());
        EXPECT_GE(beep_times.front(), first_blink);

        for (const Phase& phase : phases) {
            std::vector<float> gaps;
            for (std::size_t i = 1; i < beep_times.size(); ++i)
                if (beep_times[i - 1] > phase.from + 0.2f && beep_times[i] < phase.to - 0.2f)
                    gaps.push_back(beep_times[i] - beep_times[i - 1]);
            ASSERT_FALSE(gaps.empty()) << "phase from " << phase.from;
            for (float gap : gaps)
                EXPECT_NEAR(gap, phase.flash_period, 1.5f * DT) << "phase from " << phase.from;
        }
        // The log is cleared so that the next fuse's loop starts from a count of 0.
        explosions.events.clear();
        object->destroy();
        run_frame();
    }
}

TEST_F(BombTest, TheFrameWithExactlyNoTimeLeftDoesNotBlink)
{
    // Three quarters burn 0.75 of the 1 s fuse. The fourth frame reaches exactly 1.0, explodes,
    // and leaves the mix as it was.
    Time::dt = 0.25f; // sums of quarters are exact
    Bomb& bomb = lying_bomb(1.0f);
    run_frames(3);
    const float before = bomb.mix_model->mix();
    EXPECT_NE(before, bomb.rest_mix) << "blinking with a quarter left";
    run_frame();
    EXPECT_EQ(explosions.count(), 1u);
    EXPECT_EQ(bomb.mix_model->mix(), before);
}

TEST_F(BombTest, AStoppedFuseNeverBlinksOrExplodes)
{
    Bomb& bomb = lying_bomb(1.0f);
    // With the fuse stopped, fuse_elapsed stays 0 through 600 frames.
    bomb.fuse_running = false;
    run_frames(600);
    EXPECT_EQ(explosions.count(), 0u);
    EXPECT_EQ(bomb.fuse_elapsed, 0.0f);
    EXPECT_EQ(bomb.mix_model->mix(), bomb.rest_mix);
    EXPECT_EQ(beeps(bomb), 0u);
}

TEST_F(BombTest, AnExplosionShowsItsEffectHidesTheBombAndEndsWithItsSound)
{
    Bomb& bomb = lying_bomb(0.5f);
    const core::ObjectPtr object = bomb.owner().self();
    ASSERT_LE(frames_until([&] { return explosions.count() > 0; }, 40), 40u);
    const Explosion& explosion = explosions.events[0];
    // The explosion sits at the bomb's position with radius 5 and knockback 40, and it refers to
    // the bomb.
    EXPECT_EQ(explosion.centre, glm::vec3(0.0f, 5.0f, 0.0f));
    EXPECT_EQ(explosion.radius, 5.0f);
    EXPECT_EQ(explosion.knockback, 40.0f);
    EXPECT_EQ(explosion.bomb, object);

    // The spawned effect bursts 50 particles within 3 units of the bomb.
    const core::ObjectPtr effect = space().find_object("BombExplosion");
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->get<ParticleEmitter>()->burst_particles(), 50u);
    EXPECT_LT(glm::distance(effect->transform().position, glm::vec3(0.0f, 5.0f, 0.0f)), 3.001f) << "toward the camera";
    // The collider is disabled, the model is hidden, the child emitter's emission drops to 0, and
    // the Bomb component is disabled.
    EXPECT_FALSE(object->get_derived_from<collision::Collider>()->is_enabled());
    EXPECT_FALSE(object->get<TexturedModelMix>()->is_visible());
    EXPECT_EQ(object->find_child_by_name("BombParticleEffect")->get<ParticleEmitter>()->emission_amount(), 0.0f);
    EXPECT_FALSE(bomb.is_enabled());

    // The explosion sound lasts 1.2 s; the object goes when it ends, and explodes only once.
    const std::uint64_t frames = frames_until([&] { return !object; }, 200);
    // 1.2 s at 60 frames a second is 72 frames.
    EXPECT_NEAR(static_cast<double>(frames), 72.0, 2.0);
    EXPECT_EQ(explosions.count(), 1u);
}

TEST_F(BombTest, ABombWhoseEffectOrSoundIsMissingStillExplodesOnce)
{
    struct Case {
        bool effect, sound;
        std::uint64_t frames_to_go; // after the explosion; 0: gone at the end of its frame
    };
    // Without the effect, the bomb still waits for the sound, 72 frames. Without the sound, it is
    // gone at the end of the explosion frame.
    const Case cases[] = {{false, true, 72}, {true, false, 0}, {false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.effect ? "effect" : "no effect") + (c.sound ? ", sound" : ", no sound"));
        explosions.events.clear();
        Bomb& bomb = lying_bomb(0.1f);
        if (!c.effect)
            bomb.mExplosionEmitter = nullptr;
        if (!c.sound)
            bomb.mExplosionSound.sound = nullptr;
        const core::ObjectPtr object = bomb.owner().self();
        ASSERT_LE(frames_until([&] { return explosions.count() > 0; }, 20), 20u);
        // Without a sound, the object may already be gone here.
        if (object) {
            EXPECT_FALSE(object->get<TexturedModelMix>()->is_visible());
        }
        const std::uint64_t frames = object ? frames_until([&] { return !object; }, 200) : 0;
        EXPECT_NEAR(static_cast<double>(frames), static_cast<double>(c.frames_to_go), 2.0);
        // The count stays 1 while the object lingers, so the bomb does not explode again on later
        // frames.
        EXPECT_EQ(explosions.count(), 1u) << "not every frame";
    }
}

// Looks at the explosion sound when the bomb's object is destroyed, after the bomb's own
// handler and before the engine shuts the object's sound emitter down.
struct SoundWatch {
    // The flag starts true, so the test fails if the handler never runs.
    audio::PlayingSound* sound = nullptr;
    bool called_back_at_destruction = true;
    // Records whether the playing sound still holds a stop callback when the object is destroyed.
    void on_destruction(const core::ObjectDestruction&) { called_back_at_destruction = sound->has_stop_callback(); }
};

TEST_F(BombTest, DestroyingTheBombWhileItsSoundPlaysDetachesTheSound)
{
    Bomb& bomb = lying_bomb(0.1f);
    const core::ObjectPtr object = bomb.owner().self();
    ASSERT_LE(frames_until([&] { return explosions.count() > 0; }, 20), 20u);
    // bomb.explosion_sound is the sound that is playing, and while the bomb lives it carries a
    // stop callback.
    SoundWatch watch{bomb.explosion_sound};
    ASSERT_NE(watch.sound, nullptr);
    EXPECT_TRUE(watch.sound->has_stop_callback());
    object->event_handler().register_handler(&SoundWatch::on_destruction, &watch);

    object->destroy();
    run_frame();
    EXPECT_FALSE(object);
    EXPECT_FALSE(watch.called_back_at_destruction) << "the sound no longer calls into the bomb";
    run_frames(100); // past the end of the sound: nothing refers to the bomb any more
}

} // namespace
} // namespace test
