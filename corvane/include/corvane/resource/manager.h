#pragma once

#include <corvane/resource/resource.h>
#include <corvane/rtti/type.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace resource::manager {

using ResourceList = std::vector<std::unique_ptr<IResource>>;

namespace detail {

// The engine's resources: per resource type, its list kept sorted by key.
struct CORVANE_API impl {
    static impl instance;
    std::map<const rtti::Type*, ResourceList> resources;
};

// Position of the key in the list, or its end.
CORVANE_API ResourceList::iterator find(ResourceList& list, const std::string& key);

// The resource of this type and key, loaded on first look-up; null when the key is unknown.
// A missing file throws std::filesystem::filesystem_error, malformed content std::runtime_error.
CORVANE_API IResource* lookup(const rtti::Type& type, const std::string& key);

// Opens the engine's resource inspector on a resource (headless: records the request).
CORVANE_API void inspect_resource_impl(const IResource& resource);
// The resource last opened in the inspector, or null.
CORVANE_API const IResource* inspected_resource();

// What notify_resource_saved reported, oldest first (the editor's record).
struct SavedResource {
    std::string type_name;
    std::string key;
};
CORVANE_API const std::vector<SavedResource>& saved_resources();

} // namespace detail

// Reads the manifest of a data folder: per resource type, keys and their files relative to
// the folder. Keys resolve only through it. Throws std::runtime_error naming the file and key
// on malformed content, and naming the folder when it is missing or holds no manifest.
CORVANE_API void load_manifest(const std::filesystem::path& data_folder);
CORVANE_API const std::filesystem::path& data_folder();
// Drops every resource (tests start from a clean manager).
CORVANE_API void clear();

// Registers one resource of type T under its key (kept sorted).
CORVANE_API void add(const rtti::Type& type, std::unique_ptr<IResource> resource);

// The sorted keys of every resource of a type.
CORVANE_API std::vector<std::string> keys(const rtti::Type& type);

// The look-up by key: defined by the program for the types it uses.
template <class T>
Interface<T> get(const std::string& key);

CORVANE_API void inspect_resource(const IResource& resource, const char* label);

} // namespace resource::manager

// The type name that a resource reference writes when it is saved (the editor tracks it).
CORVANE_API void notify_resource_saved(const char* type_name, std::string key);
