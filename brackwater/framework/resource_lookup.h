#pragma once

// The program's one look-up of a resource by key, for every resource type it uses.

#include "framework/resource_types.h"

#include <corvane/debug/message_box.h>
#include <corvane/resource/manager.h>

#include <filesystem>
#include <string>

namespace resource::manager {

// Message-box style of the information icon.
inline constexpr unsigned INFORMATION_BOX_STYLE = 64;

// The resource of type T with this key, loaded, or null. An unknown type or key is null,
// silently. A resource whose file is gone is reported once, erased and null from then on; any
// other load error passes on to the caller.
template <class T>
Interface<T> get(const std::string& key)
{
    auto& resources = detail::impl::instance.resources;
    const auto list_of_type = resources.find(&T::TYPE);
    if (list_of_type == resources.end())
        return nullptr;
    ResourceList& list = list_of_type->second;
    const auto found = detail::find(list, key);
    if (found == list.end())
        return nullptr;
    try {
        if ((*found)->is_lazy_loaded())
            (*found)->reload();
    } catch (const std::filesystem::filesystem_error&) {
        debug::message_box("Resource not found",
                           "File for resource with key \"" + key +
                               "\" was not found. It will be erased from the resource system.",
                           INFORMATION_BOX_STYLE);
        // Found again: the box waits for the user, and the list may have changed meanwhile.
        const auto gone = detail::find(list, key);
        if (gone != list.end())
            list.erase(gone);
        return nullptr;
    }
    return Interface<T>(static_cast<T*>(found->get()));
}

} // namespace resource::manager

// Instantiated once, in resource_lookup.cpp, for the program's resource types.
namespace resource::manager {
extern template Interface<Texture2D> get<Texture2D>(const std::string&);
extern template Interface<core::Archetype> get<core::Archetype>(const std::string&);
extern template Interface<Program> get<Program>(const std::string&);
extern template Interface<Model> get<Model>(const std::string&);
extern template Interface<graphics::animation::Animation> get<graphics::animation::Animation>(const std::string&);
extern template Interface<space::Level> get<space::Level>(const std::string&);
extern template Interface<audio::Sound> get<audio::Sound>(const std::string&);
} // namespace resource::manager
