#include <corvane/audio/simple_sound_data.h>

#include <corvane/audio/sound_data.h>
#include <corvane/property/traits.h>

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

void simple_sound_data_from_json_impl(const Json::Value& value, audio::SimpleSoundData& data)
{
    if (value.isNull())
        return;
    PropertyTraits<float>::from_json(value["Volume"], data.volume);
    PropertyTraits<float>::from_json(value["Pitch"], data.pitch);
    PropertyTraits<bool>::from_json(value["Looping"], data.looping);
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
