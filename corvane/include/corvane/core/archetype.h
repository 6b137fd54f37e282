#pragma once

#include <corvane/resource/resource.h>

#include <json/value.h>

#include <cstdint>
#include <memory>
#include <string>

namespace core {

// A stored object description (name, tag, transform, components, children) to spawn copies of.
class CORVANE_API Archetype : public resource::IResource {
public:
    static const rtti::Type TYPE;
    const rtti::Type& type() const override { return TYPE; }
    using IResource::IResource;

    const Json::Value& data() const { return mData; }

    // The description that spawning builds, its "archetype" chains resolved (loading the
    // archetype first when it is lazy). Kept from the first call until any archetype is loaded
    // anew (this one may hold it), and shared with the objects built from it, whose messages
    // read it. Throws std::runtime_error naming the file and key on bad data.
    const std::shared_ptr<const Json::Value>& spawn_description();
    // The file name that messages of spawned objects give.
    const std::string& spawn_source() const { return mSpawnSource; }

    // True when the objects spawned from it carry a component of `type`, or of a type derived
    // from it, by their data.
    bool spawns_with(const rtti::Type& type);

protected:
    void load(const std::filesystem::path& file) override;

private:
    Json::Value mData;
    std::shared_ptr<const Json::Value> mSpawnDescription;
    std::string mSpawnSource;
    std::uint64_t mSpawnLoads = 0; // archetype loads when it was kept; 0: nothing kept
};

} // namespace core
