#pragma once

#include <corvane/audio/sound_source.h>
#include <corvane/core/component.h>
#include <corvane/property/property_vector.h>

namespace audio {

// One sound of its own, given in data, that the object plays on request.
class CORVANE_API SimpleSound : public core::Component {
    RTTI_DECLARE_TYPE(SimpleSound)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void shutdown() override { mSource.release(); }

    PlayingSound* play() { return mSource.play(mSound); }
    PlayingSound* play_if_not_playing() { return mSource.play_if_not_playing(mSound); }
    void stop_all() { mSource.stop_all(); }

    SoundData& sound() { return mSound; }
    const SoundData& sound() const { return mSound; }
    const SoundSource& source() const { return mSource; }

public: // properties, read and written by level data
    SoundData mSound;

private:
    SoundSource mSource;
};

} // namespace audio
