/*
 * Holds the out-of-line parts of the property traits: the resource combo behind every
 * resource-reference inspector, the checks that turn bad enumeration values and oversized fixed
 * arrays into runtime_error messages, and the element index labels. It also holds the duration
 * trait, which reads, writes and shows a duration by passing its seconds through the float trait.
 */
#include "framework/property_traits.h"

#include <algorithm>
#include <stdexcept>

namespace property {

namespace detail {

ResourceChoice resource_combo(const rtti::Type& type, const resource::IResource* current, const char* label,
                              std::string& chosen)
{
    // The manager keeps the keys sorted; a reference that is empty or not among them shows "null".
    const std::vector<std::string> keys = resource::manager::keys(type);
    // The entries point into keys, which stays alive until the combo call returns.
    std::vector<const char*> entries;
    entries.reserve(keys.size() + 1);
    for (const std::string& key : keys)
        entries.push_back(key.c_str());
    entries.push_back("null");

    // Starts on the "null" entry: with keys {"a", "b"}, a current key "b" selects 1, while a key
    // "c" stays at 2.
    std::size_t index = keys.size();
    if (current) {
        const auto found = std::lower_bound(keys.begin(), keys.end(), current->get_key());
        if (found != keys.end() && *found == current->get_key())
            index = static_cast<std::size_t>(found - keys.begin());
    }
    int selected = static_cast<int>(index);
    if (!ImGui::Combo(label, &selected, entries.data(), static_cast<int>(entries.size()), -1, COMBO_WITH_FILTER))
        return ResourceChoice::unchanged;
    // Picking the "null" entry, at index keys.size(), clears the reference.
    if (selected < 0 || static_cast<std::size_t>(selected) >= keys.size())
        return ResourceChoice::none;
    chosen = keys[static_cast<std::size_t>(selected)];
    return ResourceChoice::key;
}

void check_enumeration_value(std::uint64_t value, std::size_t count, const std::type_info& enumeration)
{
    // With count 5 and value 5, the message ends "has no value 5 (it has 0 to 4)".
    if (value >= count)
        throw std::runtime_error(rtti::tidy_typeid_name(enumeration.name()) + " has no value " + std::to_string(value) + " (it has 0 to " +
                                 std::to_string(count - 1) + ")");
}

void check_fixed_array_size(std::size_t entries, std::size_t size)
{
    // Fewer entries pass, and the elements past them keep their values.
    if (entries > size)
        throw std::runtime_error("a fixed array of " + std::to_string(size) + " entries was given " +
                                 std::to_string(entries));
}

std::string index_label(std::size_t index)
{
    return std::to_string(index);
}

} // namespace detail

void PropertyTraits<std::chrono::duration<float>>::from_json(const Json::Value& value,
                                                              std::chrono::duration<float>& out)
{
    if (value.isNull())
        return;
    // Starts from the current count, so the float reader works on it as on any float field.
    float seconds = out.count();
    PropertyTraits<float>::from_json(value, seconds);
    out = std::chrono::duration<float>(seconds);
}

void PropertyTraits<std::chrono::duration<float>>::to_json(Json::Value& value, const std::chrono::duration<float>& in)
{
    PropertyTraits<float>::to_json(value, in.count());
}

bool PropertyTraits<std::chrono::duration<float>>::to_gui(std::chrono::duration<float>& value, const char* label)
{
    const std::string shown = std::string(label ? label : "") + " (" + "seconds" + ")";
    float seconds = value.count();
    // When the float row reports no change, the duration is not rewritten.
    if (!PropertyTraits<float>::to_gui(seconds, shown.c_str()))
        return false;
    value = std::chrono::duration<float>(seconds);
    return true;
}

} // namespace property
