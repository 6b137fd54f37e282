/*
 * Holds the loaded resources in impl::instance: for each rtti::Type, a list of owned resources
 * kept sorted by key. load_manifest clears everything and checks the data folder. It then reads
 * manifest.json and, for each entry of each section matched to a registered category, vets the
 * path and adds the resource that the category makes. lookup and keys read these lists by type.
 * add keeps each list sorted so find can use binary search. The file also keeps the resource
 * chosen for inspection and a list of saved resources, and clear resets both.
 */
#include <corvane/resource/manager.h>

#include <corvane/resource/category.h>
#include <corvane/resource/json_file.h>

#include "data_folder_check.h"

#include <imgui.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <system_error>

namespace resource::manager {

namespace detail {

impl impl::instance;

namespace {
// Starts as CORVANE_DEFAULT_DATA_DIR; load_manifest replaces it.
std::filesystem::path& folder()
{
    static std::filesystem::path path = CORVANE_DEFAULT_DATA_DIR;
    return path;
}
// Points into a loaded resource, so clear resets it when the resources are destroyed.
const IResource*& inspected()
{
    static const IResource* resource = nullptr;
    return resource;
}
std::vector<SavedResource>& saved()
{
    static std::vector<SavedResource> list;
    return list;
}
// Depends on the list being sorted by key, which add maintains by inserting at this same position.
ResourceList::iterator lower_bound(ResourceList& list, const std::string& key)
{
    return std::lower_bound(list.begin(), list.end(), key,
                            [](const std::unique_ptr<IResource>& resource, const std::string& wanted) {
                                return resource->get_key() < wanted;
                            });
}
} // namespace

ResourceList::iterator find(ResourceList& list, const std::string& key)
{
    const auto it = lower_bound(list, key);
    // Returns list.end() when no key matches exactly. For example, looking for "b" in ["a", "c"]
    // lands on "c" and is rejected.
    return it != list.end() && (*it)->get_key() == key ? it : list.end();
}

IResource* lookup(const rtti::Type& type, const std::string& key)
{
    // Uses find rather than operator[], so looking up a type that was never added does not create
    // an empty list for it.
    const auto list = impl::instance.resources.find(&type);
    if (list == impl::instance.resources.end())
        return nullptr;
    const auto it = find(list->second, key);
    if (it == list->second.end())
        return nullptr;
    // A lazily loaded resource gets reload() called on it before it is handed out.
    if ((*it)->is_lazy_loaded())
        (*it)->reload();
    return it->get();
}

void inspect_resource_impl(const IResource& resource)
{
    inspected() = &resource;
}

const IResource* inspected_resource()
{
    return inspected();
}

const std::vector<SavedResource>& saved_resources()
{
    return saved();
}

} // namespace detail

namespace {

// Manifest files stay inside the data folder: no absolute paths, no "..".
bool is_safe_relative_path(const std::filesystem::path& file)
{
    // For example, "/a.png" fails the root checks. "textures/../a.png" fails the ".." check even
    // though that path would stay inside the folder.
    if (file.empty() || file.is_absolute() || file.has_root_name() || file.has_root_directory())
        return false;
    return std::none_of(file.begin(), file.end(), [](const std::filesystem::path& part) { return part == ".."; });
}

// A path beyond the system's limits can never be opened; refused here, it is named with its key.
bool fits_the_file_system(const std::filesystem::path& file)
{
    // PATH_MAX counts the terminating NUL, hence >=. Each component is then held to NAME_MAX.
    if (file.native().size() >= PATH_MAX)
        return false;
    return std::all_of(file.begin(), file.end(),
                       [](const std::filesystem::path& part) { return part.native().size() <= NAME_MAX; });
}

// Named plainly when the folder itself is wrong, before any file in it is read.
void check_data_folder(const std::filesystem::path& data_folder)
{
    const std::string name = "data folder " + quoted_text(data_folder.string());
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(data_folder, error);
    // A missing folder is tested before any other status error, so the message says plainly that
    // it is missing.
    if (status.type() == std::filesystem::file_type::not_found)
        throw std::runtime_error(name + " is missing");
    if (error)
        throw std::runtime_error(name + " cannot be read: " + error.message());
    if (!std::filesystem::is_directory(status))
        throw std::runtime_error(name + " is not a folder");
    // Only a missing manifest is refused here. Any other fault with it is reported when
    // read_json_file reads it.
    if (std::filesystem::status(data_folder / "manifest.json", error).type() == std::filesystem::file_type::not_found)
        throw std::runtime_error(name + " has no manifest.json");
}

} // namespace

void load_manifest(const std::filesystem::path& data_folder)
{
    // Clearing comes first, so a manifest that fails leaves nothing from the previous one. Entries
    // added before the failure stay until the next clear.
    clear();
    check_data_folder(data_folder);
    // Set before the manifest is read, because display_name shortens file names relative to
    // data_folder().
    detail::folder() = data_folder;
    const Json::Value manifest = read_json_file(data_folder / "manifest.json");
    const std::string where = "manifest.json: ";
    if (!manifest.isObject())
        throw std::runtime_error(where + "expected an object of sections");
    for (auto section = manifest.begin(); section != manifest.end(); ++section) {
        const std::string name = section.name();
        const Category* category = find_category(name);
        if (!category)
            throw std::runtime_error(where + "unknown section " + quoted_text(name));
        if (!section->isObject())
            throw std::runtime_error(where + quoted_text(name) + ": expected an object of keys and files");
        for (auto entry = section->begin(); entry != section->end(); ++entry) {
            const std::string key = entry.name();
            const std::string context = where + quoted_text(name) + " / " + quoted_text(key) + ": ";
            if (!entry->isString())
                throw std::runtime_error(context + "expected a file name");
            const std::string text = entry->asString();
            // The system would read the path only up to the NUL: another file than the one named.
            if (text.find('\0') != std::string::npos)
                throw std::runtime_error(context + "path " + quoted_text(text) + " holds a NUL byte");
            const std::filesystem::path file = text;
            if (!is_safe_relative_path(file))
                throw std::runtime_error(context + "path " + quoted_text(file.generic_string()) + " escapes the data folder");
            if (!fits_the_file_system(file))
                throw std::runtime_error(context + "path " + quoted_text(text) + " is too long for a file name");
            // The category decides the type the resource is filed under, and add throws if that
            // type already has this key.
            add(*category->type, category->make(key, file));
        }
    }
}

const std::filesystem::path& data_folder()
{
    return detail::folder();
}

void clear()
{
    // Forgetting the checks makes the folder's real path get worked out again for whatever folder
    // the next manifest uses.
    resource::detail::forget_data_folder_checks();
    detail::impl::instance.resources.clear();
    // The inspected resource was destroyed along with the lists, so this pointer must not outlive
    // them.
    detail::inspected() = nullptr;
    detail::saved().clear();
}

void add(const rtti::Type& type, std::unique_ptr<IResource> resource)
{
    if (!resource)
        return;
    ResourceList& list = detail::impl::instance.resources[&type];
    // Inserting at the lower bound keeps the list sorted by key, which find and lookup depend on.
    const auto it = detail::lower_bound(list, resource->get_key());
    // References to the first resource must stay valid, so a key is never replaced.
    if (it != list.end() && (*it)->get_key() == resource->get_key())
        throw std::runtime_error("resource \"" + resource->get_key() + "\" of type " + type.name() + " is already known");
    list.insert(it, std::move(resource));
}

std::vector<std::string> keys(const rtti::Type& type)
{
    // Keys come out in sorted order. An unknown type gives an empty vector.
    std::vector<std::string> result;
    const auto list = detail::impl::instance.resources.find(&type);
    if (list != detail::impl::instance.resources.end())
        for (const auto& resource : list->second)
            result.push_back(resource->get_key());
    return result;
}

void inspect_resource(const IResource& resource, const char* label)
{
    // The widget follows the combo that shows the reference: right click on it, or the button.
    if (ImGui::IsItemClicked(ImGuiMouseButton_Right))
        detail::inspect_resource_impl(resource);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Right click to inspect %s", resource.get_key().c_str());
    ImGui::SameLine();
    // The text after ## is only part of the widget ID, so each label gets its own button while
    // every button reads Inspect. A null label gives all such buttons the same ID.
    const std::string button = std::string("Inspect##") + (label ? label : "");
    if (ImGui::Button(button.c_str()))
        detail::inspect_resource_impl(resource);
}

} // namespace resource::manager

void notify_resource_saved(const char* type_name, std::string key)
{
    // A null type name is stored as an empty string. The list is read by saved_resources and
    // emptied by clear.
    resource::manager::detail::saved().push_back({type_name ? type_name : "", std::move(key)});
}
