#pragma once

// The sound system's one list of sounds: every playing sound, and those that ended or were
// stopped until their stop callbacks have run.

#include <corvane/audio/playing_sound.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace audio {

struct Mixer {
    static Mixer& instance();

    PlayingSound* start(const SoundSource& source, const SoundData& data);
    // The source goes away: its sounds stop and their callbacks are dropped.
    void release(const SoundSource& source);
    void update(float dt);

    // In start order.
    std::vector<std::unique_ptr<PlayingSound>> sounds;
    // Ended or stopped, their callbacks being run by update.
    std::vector<std::unique_ptr<PlayingSound>> finishing;
    std::uint64_t started = 0; // ever
    // Scratch list of update: the sounds that go on.
    std::vector<std::unique_ptr<PlayingSound>> still_playing;
};

} // namespace audio
