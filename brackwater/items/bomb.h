#pragma once

#include "framework/registration.h"
#include "framework/resource_types.h"

#include <corvane/audio/sound_data.h>

namespace audio {
class PlayingSound;
}
namespace core {
struct ObjectDestruction;
}
class TexturedModelMix;

// The tag of an object that hits as a bomb; buildings, generators and the bridge react to it.
inline constexpr int BOMB_TAG = 8;

// A throwable fused bomb. It blinks ever faster over the last 66 % of its fuse, beeping at
// each flash, then raises an Explosion, shows its effect, hides itself, and removes its object
// when the explosion sound has ended. Objects that hit as a bomb carry tag 8 in their data.
class Bomb : public core::Component {
    RTTI_DECLARE_TYPE(Bomb)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void update() override;

    void on_object_destruction(const core::ObjectDestruction& event);

    float mTimeUntilExplosion = 60.0f; // fuse length; the bomb's makers write it
    float fuse_elapsed = 0.0f;
    float mExplosionKnockback = 40.0f;
    float mExplosionRadius = 5.0f;
    float rest_mix = 0.0f;     // the model's blend value at initialize
    bool fuse_running = true;  // cleared while a squirrel carries the bomb
    TexturedModelMix* mix_model = nullptr;
    resource::Interface<core::Archetype> mExplosionEmitter;
    audio::SoundData mBeepSound;
    audio::SoundData mExplosionSound; // its end removes the bomb
    audio::PlayingSound* explosion_sound = nullptr;

private:
    void blink(float time_left);
    void explode();
    float blend_at(float time_left, float speed) const;
};
