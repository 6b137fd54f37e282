#pragma once

#include <corvane/audio/playing_sound.h>
#include <corvane/audio/sound.h>
#include <corvane/audio/sound_emitter.h>
#include <corvane/audio/sounds_data.h>

#include <vector>

namespace audio {

using SoundList = SoundsData<std::vector<resource::Interface<Sound>>>;

// Plays one sound of the list, with the list's shared settings, starting at a random entry
// and going on past empty ones (from the last back to the first). Null when the list holds no
// sound.
PlayingSound* play_random_sound(SoundEmitter& emitter, const SoundList& sounds);

} // namespace audio
