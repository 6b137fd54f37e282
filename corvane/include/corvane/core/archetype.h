#pragma once

#include <corvane/resource/resource.h>

#include <json/value.h>

#include <cstdint>
#include <string>

namespace core {

// A stored object description (name, tag, transform, components, children) to spawn copies of.
class CORVANE_API Archetype : public resource::IResource {
public:
    static const rtti::Type TYPE;
    const rtti::Type& type() const override { return TYPE; }
    using IResource::IResource;

    const Json::Value& data() const { return mData; }

    // The resolved description that spawning builds, and the file name its errors give, kept
    // from the first spawn: null until then, and again once any archetype is loaded anew (this
    // one may hold it).
    const Json::Value* spawn_description() const;
    const std::string& spawn_source() const { return mSpawnSource; }
    const Json::Value& keep_spawn_description(Json::Value description, std::string source);

protected:
    void load(const std::filesystem::path& file) override;

private:
    Json::Value mData;
    Json::Value mSpawnDescription;
    std::string mSpawnSource;
    std::uint64_t mSpawnLoads = 0; // archetype loads when it was kept; 0: nothing kept
};

} // namespace core
