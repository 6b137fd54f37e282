#pragma once

#include <corvane/audio/sound_data.h>

#include <functional>

namespace audio {

class SoundSource;

// A sound started by an emitter. It ends after its sound's duration (divided by its pitch)
// unless it loops, or when it is stopped. Its stop callback then runs once, on the main loop
// in audio::detail::update, and the pointer stays valid until that update has finished.
class CORVANE_API PlayingSound {
public:
    PlayingSound(const PlayingSound&) = delete;
    PlayingSound& operator=(const PlayingSound&) = delete;

    // Ends the sound; its stop callback runs at the next audio update.
    void stop() { mPlaying = false; }
    bool is_playing() const { return mPlaying; }

    void pitch(float value) { mData.pitch = value; }
    float pitch() const { return mData.pitch; }
    void volume(float value) { mData.volume = value; }
    float volume() const { return mData.volume; }
    bool is_looping() const { return mData.looping; }
    const resource::Interface<Sound>& sound() const { return mData.sound; }

    // Replaces the callback; an empty function removes it.
    void stop_callback(std::function<void()> callback) { mStopCallback = std::move(callback); }
    bool has_stop_callback() const { return static_cast<bool>(mStopCallback); }

    // Seconds of the sound played so far (pitch included); a looping sound wraps.
    float position() const { return mPosition; }
    // The emitter or simple sound that plays it; null once that one is gone.
    const SoundSource* source() const { return mSource; }

private:
    friend struct Mixer;
    PlayingSound(const SoundSource* source, const SoundData& data) : mSource(source), mData(data) {}

    const SoundSource* mSource;
    SoundData mData;
    std::function<void()> mStopCallback;
    float mPosition = 0.0f;
    bool mPlaying = true;
};

} // namespace audio
