/*
 * Converts Key values to and from JSON and edits them in an ImGui integer field, keeping the code
 * within 0 to Key::count - 1.
 */
#include <corvane/input/key.h>

#include <imgui.h>

#include <string>

namespace property {

void PropertyTraits<Key>::from_json(const Json::Value& value, Key& out)
{
    // A null value leaves the key unchanged.
    if (value.isNull())
        return;
    std::int64_t code = 0;
    PropertyTraits<std::int64_t>::from_json(value, code);
    if (code < 0 || code >= Key::count)
        Json::throwLogicError("key code " + std::to_string(code) + " is out of range 0 to 255");
    out.code = static_cast<std::uint32_t>(code);
}

void PropertyTraits<Key>::to_json(Json::Value& value, const Key& in)
{
    value = static_cast<Json::Int>(in.code);
}

bool PropertyTraits<Key>::to_gui(Key& value, const char* label)
{
    int code = static_cast<int>(value.code);
    // An edit to an out-of-range code is discarded and reported as no change.
    if (!ImGui::InputInt(label ? label : "##key", &code) || code < 0 || code >= static_cast<int>(Key::count))
        return false;
    value.code = static_cast<std::uint32_t>(code);
    return true;
}

} // namespace property
