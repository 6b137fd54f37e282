#pragma once

#include <corvane/resource/resource.h>
#include <corvane/rtti/type.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace resource {

// A section of the manifest ("textures", "levels", ...) and the resource type its entries become.
struct CORVANE_API Category {
    using Factory = std::unique_ptr<IResource> (*)(std::string key, std::filesystem::path file);
    const char* section;
    const rtti::Type* type;
    Factory make;
};

CORVANE_API void register_category(const Category& category);
// The category of a manifest section, or null.
CORVANE_API const Category* find_category(std::string_view section);

// Registers T (constructible from a key and a file) under a manifest section at static initialisation.
template <class T>
struct RegisterCategory {
    explicit RegisterCategory(const char* section)
    {
        register_category({section, &T::TYPE, [](std::string key, std::filesystem::path file) -> std::unique_ptr<IResource> {
                               return std::make_unique<T>(std::move(key), std::move(file));
                           }});
    }
};

} // namespace resource

#define RESOURCE_CONCAT_IMPL(a, b) a##b
#define RESOURCE_CONCAT(a, b) RESOURCE_CONCAT_IMPL(a, b)
// RESOURCE_REGISTER_CATEGORY(Texture2D, "textures");
#define RESOURCE_REGISTER_CATEGORY(Class, section)                                                 \
    static const resource::RegisterCategory<Class> RESOURCE_CONCAT(resource_category_, __LINE__){section}
