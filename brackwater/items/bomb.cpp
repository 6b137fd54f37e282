/*
 * Runs a bomb's fuse each frame while fuse_running is set, blinking its blended model and beeping
 * at each flash near the end. When the fuse runs out it explodes. Exploding dispatches an
 * Explosion carrying the bomb's own object, shows a burst, and disables collision, rendering and
 * the component. The object is kept only until the explosion sound stops; if the object is
 * destroyed first, on_object_destruction drops the stop callback.
 */
#include "items/bomb.h"

#include "framework/particle_burst.h"
#include "items/explosion.h"

#include <corvane/application/time.h>
#include <corvane/audio/playing_sound.h>
#include <corvane/audio/sound_emitter.h>
#include <corvane/collision/collider.h>
#include <corvane/core/game_object.h>
#include <corvane/core/object_destruction.h>
#include <corvane/event/dispatcher.h>
#include <corvane/event/event_handler.h>
#include <corvane/graphics/particle_emitter.h>
#include <corvane/graphics/textured_model_mix.h>

#include <cmath>

namespace {

// Particles of the explosion effect.
constexpr std::uint64_t EXPLOSION_PARTICLES = 50;

} // namespace

RTTI_DEFINE_TYPE(Bomb, core::Component);
REQUIRE_COMPONENT(Bomb, audio::SoundEmitter);
PROPERTY_REGISTER(Bomb)
{
    property::add_property(Bomb::PROPERTIES, "mTimeUntilExplosion", &Bomb::mTimeUntilExplosion);
    property::add_property(Bomb::PROPERTIES, "mExplosionKnockback", &Bomb::mExplosionKnockback);
    property::add_property(Bomb::PROPERTIES, "mExplosionRadius", &Bomb::mExplosionRadius);
    property::add_property(Bomb::PROPERTIES, "mExplosionEmitter", &Bomb::mExplosionEmitter);
    property::add_property(Bomb::PROPERTIES, "mBeepSound", &Bomb::mBeepSound);
    property::add_property(Bomb::PROPERTIES, "mExplosionSound", &Bomb::mExplosionSound);
}

void Bomb::initialize()
{
    // A missing mix model is allowed; blink then does nothing and rest_mix stays 0.
    mix_model = owner().get<TexturedModelMix>();
    if (mix_model)
        rest_mix = mix_model->mix();
}

void Bomb::update()
{
    if (!fuse_running)
        return;
    fuse_elapsed += Time::dt;
    const float time_left = mTimeUntilExplosion - fuse_elapsed;
    // With a 60 second fuse, blinking starts once 39.6 seconds or less remain.
    if (time_left <= 0.66f * mTimeUntilExplosion && time_left != 0.0f)
        blink(time_left);
    if (fuse_elapsed >= mTimeUntilExplosion)
        explode();
}

float Bomb::blend_at(float time_left, float speed) const
{
    // The blend swings between rest_mix and 1: at cos 1 it is 1, at cos -1 it is rest_mix, and
    // with rest_mix 0.2 and cos 0 it is 0.2 + 0.8 × 0.5 = 0.6.
    return rest_mix + (1.0f - rest_mix) * (std::cos(speed * time_left) + 1.0f) * 0.5f;
}

void Bomb::blink(float time_left)
{
    // A bomb without a blending model has nothing to blink with.
    if (!mix_model)
        return;
    // Speed is the swing's rate in radians per second of remaining fuse: 10 before the last third,
    // 20 within it, and 40 within the last 15 percent.
    float speed = 10.0f;
    if (time_left <= 0.33f * mTimeUntilExplosion)
        speed = 20.0f;
    if (time_left <= 0.15f * mTimeUntilExplosion)
        speed *= 2.0f;

    const float old_blend = mix_model->mix();
    const float new_blend = blend_at(time_left, speed);
    mix_model->mix() = new_blend;
    // next_blend predicts the coming frame at the same dt, so a peak is the frame where the blend
    // stops rising.
    const float next_blend = blend_at(time_left - Time::dt, speed);
    // At the peak of the swing: one beep per flash.
    if (old_blend <= new_blend && new_blend >= next_blend)
        if (auto* emitter = owner().get<audio::SoundEmitter>())
            emitter->play(mBeepSound);
}

void Bomb::explode()
{
    core::GameObject& self = owner();
    const glm::vec3 centre = self.world_transform().position;
    event::dispatcher::dispatch(Explosion(centre, mExplosionKnockback, mExplosionRadius, self.self()));

    // The bomb goes off once even when its effect cannot be shown: it hides, stops colliding
    // and leaves with its sound.
    if (mExplosionEmitter)
        spawn_particle_burst(space(), centre, mExplosionEmitter, EXPLOSION_PARTICLES);

    if (auto* collider = self.get_derived_from<collision::Collider>())
        collider->set_enabled(false);
    if (auto* renderable = self.get_derived_from<Renderable>()) {
        renderable->set_enabled(false);
        renderable->set_visible(false);
    }
    if (core::GameObject* effect = self.find_child_by_name("BombParticleEffect"))
        if (auto* emitter = effect->get<ParticleEmitter>())
            emitter->emission_amount() = 0.0f;

    set_enabled(false);

    auto* sound_emitter = self.get<audio::SoundEmitter>();
    explosion_sound = sound_emitter ? sound_emitter->play(mExplosionSound) : nullptr;
    if (!explosion_sound) {
        // No sound to wait for.
        self.destroy();
        return;
    }
    // The callback runs when the sound stops and then removes the object; it captures this, which
    // on_object_destruction guards against.
    explosion_sound->stop_callback([this] {
        explosion_sound = nullptr;
        owner().destroy();
    });
    self.event_handler().register_handler(&Bomb::on_object_destruction, this);
}

void Bomb::on_object_destruction(const core::ObjectDestruction&)
{
    if (!explosion_sound)
        return;
    // Clearing the callback keeps a sound that stops after the object is gone from reaching this
    // component.
    explosion_sound->stop_callback({});
    explosion_sound = nullptr;
}
