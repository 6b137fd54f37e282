#include "framework/spawn_loop.h"

#include "framework/data_error.h"
#include "framework/resource_lookup.h"

#include <corvane/resource/json_file.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The components that spawn again and again by themselves, and the property keys that name
// what they spawn so. One-off spawns (as a component starts, or once per object) and spawns
// answering a player cannot multiply on their own and are not listed. A pirate ship takes its
// bomb spawner on board once, as it sails by, but every ship the acorn spawner sends does: it is
// a link of that spawner's chain. A squirrel manager spawns nothing itself: it orders drops from
// squirrels it finds by name.
struct Spawner {
    const char* type;
    std::vector<const char*> keys;
};
const Spawner SPAWNERS[] = {
    {"SpawnRandomBombs", {"Bomb", "Parachute"}},
    {"PirateShipAcornSpawner", {"Acorn", "Ship"}},
    {"PirateShip", {"BombSpawnerArchetype"}},
    {"SquirrelBombSpawner", {"BombArchetype"}},
    {"HazardBlockadeSM", {"TargetSpawnEmitter"}},
};

const Spawner* spawner_of(const Json::Value& type)
{
    const std::string name = type.asString();
    const auto found = std::find_if(std::begin(SPAWNERS), std::end(SPAWNERS),
                                    [&](const Spawner& spawner) { return name == spawner.type; });
    return found == std::end(SPAWNERS) ? nullptr : found;
}

// The archetype keys that the listed spawners of a resolved description's objects name.
std::vector<std::string> products_of(const Json::Value& description)
{
    std::vector<std::string> keys;
    std::vector<const Json::Value*> objects{&description};
    while (!objects.empty()) {
        const Json::Value& object = *objects.back();
        objects.pop_back();
        for (const Json::Value& entry : object["components"]) {
            const Spawner* spawner = spawner_of(entry["type"]);
            if (!spawner)
                continue;
            const Json::Value& properties = entry["properties"];
            for (const char* key : spawner->keys)
                // Anything but a key is the property reader's to refuse.
                if (const Json::Value& value = properties[key]; value.isString())
                    keys.push_back(value.asString());
        }
        for (const Json::Value& child : object["children"])
            objects.push_back(&child);
    }
    return keys;
}

// The chain of archetype keys from `start` back to itself through the spawners its objects
// carry, shortest first; empty when there is none. Each archetype is walked once, so loops
// elsewhere and wide or deep data end the walk.
std::vector<std::string> loop_back_to(core::Archetype& start)
{
    const std::string& home = start.get_key();
    std::map<std::string, std::string> spawned_by{{home, std::string()}};
    std::deque<core::Archetype*> waiting{&start};
    while (!waiting.empty()) {
        core::Archetype& archetype = *waiting.front();
        waiting.pop_front();
        // A copy: looking the products up may load archetypes, which resolves descriptions anew.
        const std::shared_ptr<const Json::Value> description = archetype.spawn_description();
        for (const std::string& key : products_of(*description)) {
            if (key == home) {
                std::vector<std::string> chain{home};
                for (std::string at = archetype.get_key(); at != home; at = spawned_by[at])
                    chain.push_back(at);
                chain.push_back(home);
                std::reverse(chain.begin(), chain.end());
                return chain;
            }
            if (!spawned_by.emplace(key, archetype.get_key()).second)
                continue;
            // A key that no archetype has spawns nothing.
            if (const auto next = resource::manager::get<core::Archetype>(key))
                waiting.push_back(next.get());
        }
    }
    return {};
}

} // namespace

void refuse_spawn_loop(const core::Component& spawner, std::string_view key,
                       const resource::Interface<core::Archetype>& product)
{
    if (!product)
        return;
    const std::vector<std::string> chain = loop_back_to(*product);
    if (chain.empty())
        return;
    std::string shown;
    for (const std::string& link : chain)
        shown += (shown.empty() ? "" : " -> ") + resource::quoted_text(link);
    throw data_error(spawner, key,
                     "archetype " + resource::quoted_text(product->get_key()) +
                         " carries a spawner that spawns it again: " + shown);
}
