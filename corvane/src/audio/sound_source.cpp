/*
 * Lets an owner play sounds through the shared Mixer and find or stop its own. Each sound points
 * back to its source, so the destructor releases them and no sound is left pointing at a dead
 * source.
 */
#include <corvane/audio/sound_source.h>

#include "mixer.h"

namespace audio {

SoundSource::~SoundSource()
{
    release();
}

PlayingSound* SoundSource::play(const SoundData& data)
{
    // A SoundData with no sound plays nothing and is not added to the history.
    if (!data.has_sound())
        return nullptr;
    mHistory.push_back(data);
    return Mixer::instance().start(*this, data);
}

PlayingSound* SoundSource::play_if_not_playing(const SoundData& data)
{
    // Matched by sound only, so the playing one may have another volume, pitch or looping setting.
    if (PlayingSound* playing = find_playing(data.sound))
        return playing;
    return play(data);
}

void SoundSource::stop_all()
{
    for (PlayingSound* sound : playing())
        sound->stop();
}

PlayingSound* SoundSource::find_playing(const resource::Interface<Sound>& sound) const
{
    if (!sound)
        return nullptr;
    for (PlayingSound* playing : playing())
        if (playing->sound() == sound)
            return playing;
    return nullptr;
}

std::vector<PlayingSound*> SoundSource::playing() const
{
    std::vector<PlayingSound*> result;
    // Walks every sound in the mixer, not only this source's. Sounds stopped but not yet swept out
    // by update are skipped.
    for (const auto& sound : Mixer::instance().sounds)
        if (sound->source() == this && sound->is_playing())
            result.push_back(sound.get());
    return result;
}

void SoundSource::release()
{
    Mixer::instance().release(*this);
}

} // namespace audio
