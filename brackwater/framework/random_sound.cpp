/*
 * Picks a random starting entry and plays the first non-empty sound from there, wrapping round to
 * the front.
 */
#include "framework/random_sound.h"

#include <corvane/audio/sound_data.h>
#include <corvane/random/random.h>

namespace audio {

PlayingSound* play_random_sound(SoundEmitter& emitter, const SoundList& sounds)
{
    const std::size_t n = sounds.sounds.size();
    if (n == 0)
        return nullptr;
    const std::size_t start = random::SizeT(0, n - 1);
    for (std::size_t tried = 0; tried < n; ++tried) {
        // With n = 4 and start 2, the entries tried are 2, 3, 0, 1.
        const resource::Interface<Sound>& sound = sounds.sounds[(start + tried) % n];
        if (sound)
            return emitter.play(sounds.to_sound_data(sound));
    }
    return nullptr;
}

} // namespace audio
