/*
 * Caches the owner's SoundEmitter at initialize and registers mSounds for level data and the
 * inspector; no code here reads mSounds.
 */
#include "flow/scenery/random_sound_player.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/core/game_object.h>

RTTI_DEFINE_TYPE(RandomSoundPlayer, core::Component);
REQUIRE_COMPONENT(RandomSoundPlayer, audio::SoundEmitter);
PROPERTY_REGISTER(RandomSoundPlayer)
{
    property::add_property(RandomSoundPlayer::PROPERTIES, "mSounds", &RandomSoundPlayer::mSounds);
}

void RandomSoundPlayer::initialize()
{
    emitter = owner().get<audio::SoundEmitter>();
}
