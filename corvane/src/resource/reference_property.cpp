/*
 * Turns a resource reference into a key and back, and offers the manager's keys in a combo. Each
 * path that looks a key up goes through find_or_forget, so a key whose file is gone is reported
 * and removed wherever it is met. Reading a null leaves the reference as it was, and writing none
 * stores a JSON null. Writing a resource also passes its type's name and key to
 * notify_resource_saved.
 */
#include "reference_property.h"

#include <corvane/debug/message_box.h>
#include <corvane/resource/manager.h>

#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace resource::detail {

namespace {

// The same rule as the program's look-up: a file that is gone is reported once, then the key
// is forgotten for the rest of the run.
IResource* find_or_forget(const rtti::Type& type, const std::string& key)
{
    try {
        return manager::detail::lookup(type, key);
    } catch (const std::filesystem::filesystem_error&) {
        debug::message_box("Resource not found",
                           "File for resource with key \"" + key + "\" was not found. It will be erased from the resource system.",
                           64);
        // The type's list is taken by operator[], so a type with no list gets an empty one, and a
        // key missing from it is left alone.
        manager::ResourceList& list = manager::detail::impl::instance.resources[&type];
        const auto it = manager::detail::find(list, key);
        if (it != list.end())
            list.erase(it);
        return nullptr;
    }
}

} // namespace

IResource* read_resource_key(const Json::Value& value, const rtti::Type& type, IResource* current)
{
    if (value.isNull())
        return current;
    std::string key;
    property::PropertyTraits<std::string>::from_json(value, key);
    return find_or_forget(type, key);
}

void write_resource_key(Json::Value& value, const rtti::Type& type, const IResource* resource)
{
    if (!resource) {
        value = Json::Value(Json::nullValue);
        return;
    }
    value = resource->get_key();
    notify_resource_saved(type.name(), resource->get_key());
}

bool show_resource_keys(const char* label, const rtti::Type& type, IResource*& resource)
{
    std::vector<std::string> keys = manager::keys(type);
    const auto found = resource ? std::lower_bound(keys.begin(), keys.end(), resource->get_key()) : keys.end();
    // lower_bound relies on keys being sorted. No current resource, or one whose key is not
    // listed, selects the index one past the keys, which is the "null" entry appended next.
    int current = found != keys.end() && *found == resource->get_key() ? static_cast<int>(found - keys.begin())
                                                                          : static_cast<int>(keys.size());
    keys.emplace_back("null");
    const auto item = [](void* data, int index, const char** text) {
        *text = (*static_cast<const std::vector<std::string>*>(data))[static_cast<std::size_t>(index)].c_str();
        return true;
    };
    if (!ImGui::Combo(label ? label : "##resource", &current, item, &keys, static_cast<int>(keys.size())))
        return false;
    // Choosing the last entry, "null", clears the reference: with three keys, index 3 plus one
    // equals the size 4.
    resource = current + 1 == static_cast<int>(keys.size())
                   ? nullptr
                   : find_or_forget(type, keys[static_cast<std::size_t>(current)]);
    return true;
}

} // namespace resource::detail
