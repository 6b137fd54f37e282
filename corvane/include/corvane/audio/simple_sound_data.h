#pragma once

#include <corvane/audio/sound.h>

#include <json/value.h>

namespace audio {

struct SoundData;

// How a sound is played, without the sound: what a list of sounds shares.
struct CORVANE_API SimpleSoundData {
    float volume = 1.0f;
    // Playback rate: 2 plays an octave higher and twice as fast.
    float pitch = 1.0f;
    bool looping = false;

    // These settings applied to one sound.
    SoundData to_sound_data(const resource::Interface<Sound>& sound) const;
};

} // namespace audio

namespace property::detail {

// The JSON members "Volume", "Pitch" and "Looping", written beside the owner's own keys; a
// null value (or a missing key) leaves the setting unchanged.
CORVANE_API void simple_sound_data_from_json_impl(const Json::Value& value, audio::SimpleSoundData& data);
CORVANE_API void simple_sound_data_to_json_impl(Json::Value& value, const audio::SimpleSoundData& data);
CORVANE_API bool simple_sound_data_to_gui_impl(audio::SimpleSoundData& data);

} // namespace property::detail
