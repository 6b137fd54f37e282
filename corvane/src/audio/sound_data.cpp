/*
 * Reads, writes and shows a SoundData through the property system. The Sound reference is handled
 * under its own key, and the volume, pitch and looping settings are handed to the SimpleSoundData
 * helpers.
 */
#include <corvane/audio/sound_data.h>

#include <corvane/property/refusal.h>

#include "../resource/reference_property.h"

#include <imgui.h>

namespace property {

void PropertyTraits<audio::SoundData>::from_json(const Json::Value& value, audio::SoundData& out)
{
    // A null value leaves out as it was.
    if (value.isNull())
        return;
    detail::expect_object(value);
    detail::read_at("Sound", [&] { resource::detail::read_reference(value["Sound"], out.sound); });
    detail::simple_sound_data_from_json_impl(value, out);
}

void PropertyTraits<audio::SoundData>::to_json(Json::Value& value, const audio::SoundData& in)
{
    resource::detail::write_reference(value["Sound"], in.sound);
    detail::simple_sound_data_to_json_impl(value, in);
}

bool PropertyTraits<audio::SoundData>::to_gui(audio::SoundData& value, const char* label)
{
    // Without a label the rows are drawn flat, with no tree node. A collapsed node draws nothing
    // and reports no change.
    if (label && !ImGui::TreeNodeEx(label, ImGuiTreeNodeFlags_DefaultOpen))
        return false;
    bool changed = resource::detail::show_reference(value.sound, "Sound");
    changed |= detail::simple_sound_data_to_gui_impl(value);
    if (label)
        ImGui::TreePop();
    return changed;
}

} // namespace property
