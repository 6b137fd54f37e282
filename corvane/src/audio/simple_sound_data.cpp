#include <corvane/audio/simple_sound_data.h>

#include <corvane/audio/sound_data.h>
#include <corvane/property/refusal.h>
#include <corvane/property/traits.h>

#include <exception>
#include <string>

namespace audio {

SoundData SimpleSoundData::to_sound_data(const resource::Interface<Sound>& sound) const
{
    SoundData data;
    static_cast<SimpleSoundData&>(data) = *this;
    data.sound = sound;
    return data;
}

} // namespace audio

namespace property::detail {

namespace {

// Reads one key of the sound's object; a refusal names the key, after which its holder is named.
template <class T>
void read_key(const Json::Value& value, const char* key, T& member)
{
    read_at(key, [&] { PropertyTraits<T>::from_json(value[key], member); });
}

} // namespace

void simple_sound_data_from_json_impl(const Json::Value& value, audio::SimpleSoundData& data)
{
    if (value.isNull())
        return;
    expect_object(value);
    read_key(value, "Volume", data.volume);
    read_key(value, "Pitch", data.pitch);
    read_key(value, "Looping", data.looping);
}

void simple_sound_data_to_json_impl(Json::Value& value, const audio::SimpleSoundData& data)
{
    PropertyTraits<float>::to_json(value["Volume"], data.volume);
    PropertyTraits<float>::to_json(value["Pitch"], data.pitch);
    PropertyTraits<bool>::to_json(value["Looping"], data.looping);
}

bool simple_sound_data_to_gui_impl(audio::SimpleSoundData& data)
{
    // Every row is shown, also after one changed.
    bool changed = PropertyTraits<float>::to_gui(data.volume, "Volume");
    changed |= PropertyTraits<float>::to_gui(data.pitch, "Pitch");
    changed |= PropertyTraits<bool>::to_gui(data.looping, "Looping");
    return changed;
}

} // namespace property::detail
