#pragma once

#include <corvane/audio/simple_sound_data.h>
#include <corvane/property/traits.h>

namespace audio {

// One sound and how to play it. It "names a sound" when the reference is not empty.
struct CORVANE_API SoundData : SimpleSoundData {
    resource::Interface<Sound> sound;

    bool has_sound() const { return static_cast<bool>(sound); }
};

} // namespace audio

namespace property {

// JSON form: {"Sound": key or null, "Volume": 1, "Pitch": 1, "Looping": false}. A null value
// leaves everything unchanged, a missing key its setting.
template <>
struct CORVANE_API PropertyTraits<audio::SoundData> {
    static void from_json(const Json::Value& value, audio::SoundData& out);
    static void to_json(Json::Value& value, const audio::SoundData& in);
    static bool to_gui(audio::SoundData& value, const char* label);
};

} // namespace property
