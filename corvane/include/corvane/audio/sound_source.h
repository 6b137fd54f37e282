#pragma once

#include <corvane/audio/playing_sound.h>

#include <vector>

namespace audio {

// What plays sounds: the sound emitter and the simple sound. Its sounds stop, and their stop
// callbacks are dropped, when it is destroyed or shut down.
class CORVANE_API SoundSource {
public:
    SoundSource() = default;
    // A copy plays nothing yet: the sounds belong to the original.
    SoundSource(const SoundSource&) {}
    SoundSource& operator=(const SoundSource&) = delete;
    ~SoundSource();

    // Null when the data names no sound.
    PlayingSound* play(const SoundData& data);
    // The sound of the data when it already plays here, else a new one as play.
    PlayingSound* play_if_not_playing(const SoundData& data);
    // Stops every sound playing here; each stop callback runs at the next audio update.
    void stop_all();
    // The first sound of this resource still playing here, or null.
    PlayingSound* find_playing(const resource::Interface<Sound>& sound) const;
    // The sounds still playing here, oldest first.
    std::vector<PlayingSound*> playing() const;

    // Stops everything silently: no stop callback of these sounds will run.
    void release();

    // Everything started here, oldest first (tests read it: nothing is heard).
    const std::vector<SoundData>& history() const { return mHistory; }

private:
    std::vector<SoundData> mHistory;
};

} // namespace audio
