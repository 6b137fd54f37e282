#include "mixer.h"

#include <corvane/audio/system.h>
#include <corvane/utils/looped_position.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

namespace audio {

Mixer& Mixer::instance()
{
    // Never destroyed: emitters that outlive static destruction still release into it.
    static Mixer* const mixer = new Mixer;
    return *mixer;
}

PlayingSound* Mixer::start(const SoundSource& source, const SoundData& data)
{
    ++started;
    sounds.push_back(std::unique_ptr<PlayingSound>(new PlayingSound(&source, data)));
    // The scratch lists of update grow here, with the sounds, rather than in a frame that
    // starts nothing.
    finishing.reserve(sounds.capacity());
    still_playing.reserve(sounds.capacity());
    return sounds.back().get();
}

void Mixer::release(const SoundSource& source)
{
    for (auto* list : {&sounds, &finishing})
        for (const auto& sound : *list)
            if (sound->mSource == &source) {
                sound->mSource = nullptr;
                sound->mPlaying = false;
                sound->mStopCallback = nullptr;
            }
}

void Mixer::update(float dt)
{
    for (const auto& sound : sounds) {
        if (!sound->mPlaying)
            continue;
        const float duration = sound->mData.sound->duration();
        // Pitch is the playback rate; a negative one plays nothing forward.
        const float step = dt * std::max(sound->mData.pitch, 0.0f);
        if (sound->mData.looping && duration > 0.0f) {
            sound->mPosition = utils::looped_position(sound->mPosition, step, duration);
            continue;
        }
        // A long step near the largest float would pass it.
        sound->mPosition = std::min(sound->mPosition + step, std::numeric_limits<float>::max());
        if (sound->mPosition >= duration && !sound->mData.looping)
            sound->mPlaying = false;
    }

    // Take the finished sounds out first: their callbacks may start, stop or look up sounds,
    // or release a source whose callbacks must then not run.
    still_playing.clear();
    for (auto& sound : sounds)
        (sound->mPlaying ? still_playing : finishing).push_back(std::move(sound));
    // Swapped, not moved, so that both lists keep their room and a frame allocates nothing.
    sounds.swap(still_playing);
    still_playing.clear();
    for (std::size_t i = 0; i < finishing.size(); ++i) {
        // Moved out first, so it runs once even if it sets a new callback on its sound.
        std::function<void()> callback = std::move(finishing[i]->mStopCallback);
        finishing[i]->mStopCallback = nullptr;
        if (callback && finishing[i]->mSource)
            callback();
    }
    finishing.clear();
}

namespace detail {

void update(float dt)
{
    Mixer::instance().update(dt);
}

std::uint64_t sounds_started()
{
    return Mixer::instance().started;
}

std::size_t sound_count()
{
    return Mixer::instance().sounds.size();
}

void clear()
{
    Mixer::instance().sounds.clear();
}

} // namespace detail

} // namespace audio
