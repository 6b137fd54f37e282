#pragma once

#include <corvane/resource/resource.h>

#include <json/value.h>

#include <cstdint>
#include <memory>
#include <string>

namespace space::detail {
struct ResolvedDescription;
}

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
    // anew (this one may hold it). Throws std::runtime_error naming the file and key on bad data.
    const std::shared_ptr<const Json::Value>& spawn_description();
    // The same, with where each of its values came from, for the objects spawned from it.
    std::shared_ptr<const space::detail::ResolvedDescription> spawn_resolved();
    // The file name that messages of spawned objects give.
    const std::string& spawn_source() const { return mSpawnSource; }

    // True when the objects spawned from it carry a component of `type`, or of a type derived
    // from it, by their data.
    bool spawns_with(const rtti::Type& type);

protected:
    void load(const std::filesystem::path& file) override;

private:
    Json::Value mData;
    std::shared_ptr<const space::detail::ResolvedDescription> mSpawnResolved;
    std::shared_ptr<const Json::Value> mSpawnDescription; // the description of mSpawnResolved
    std::string mSpawnSource;
    std::uint64_t mSpawnLoads = 0; // archetype loads when it was kept; 0: nothing kept
};

} // namespace core
