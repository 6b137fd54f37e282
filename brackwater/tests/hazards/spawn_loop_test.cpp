// Spawners that make objects again and again by themselves refuse, as they start, a product
// that carries a spawner leading back to it: each product would bring one more spawner, and the
// objects would multiply without end, one spawn a frame out of sight of the nesting bound.
#include "hazard_scene.h"

#include <corvane/core/archetype.h>
#include <corvane/resource/manager.h>

#include <json/writer.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace test {
namespace {

// A spawner component and the property key that names what it spawns again and again.
struct Spawner {
    const char* type;
    const char* key;
};
const Spawner SPAWNERS[] = {
    {"SpawnRandomBombs", "Bomb"},
    {"SpawnRandomBombs", "Parachute"},
    {"PirateShipAcornSpawner", "Acorn"},
    {"PirateShipAcornSpawner", "Ship"},
    {"PirateShip", "BombSpawnerArchetype"},
    {"SquirrelBombSpawner", "BombArchetype"},
    {"HazardBlockadeSM", "TargetSpawnEmitter"},
};

class SpawnLoopScene : public HazardScene {
protected:
    void TearDown() override
    {
        HazardScene::TearDown();
        std::filesystem::remove_all(folder);
    }

    // An archetype in the test's own folder, of one object carrying these spawners (each making
    // its product), or carrying them on a child.
    void add_archetype(const std::string& key, const std::vector<std::pair<Spawner, std::string>>& spawners,
                       bool on_child = false)
    {
        Json::Value archetype(Json::objectValue);
        Json::Value& holder = on_child ? archetype["children"][0] : archetype;
        if (on_child)
            holder["name"] = "Hold";
        for (const auto& [spawner, product] : spawners) {
            Json::Value component;
            component["type"] = spawner.type;
            component["properties"][spawner.key] = product;
            holder["components"].append(component);
        }
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / (key + ".json");
        std::ofstream(file) << Json::writeString(Json::StreamWriterBuilder(), archetype);
        resource::manager::add(core::Archetype::TYPE, std::make_unique<core::Archetype>(key, file));
    }

    // How the archetype's file is named in messages.
    std::string file_of(const std::string& key) const { return (folder / (key + ".json")).generic_string(); }

    static std::string refusal(const std::function<void()>& act)
    {
        try {
            act();
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "no error";
    }

    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("marrowick_spawn_loop_" + std::to_string(getpid()));
};

class SpawnLoopTest : public SpawnLoopScene, public ::testing::WithParamInterface<std::size_t> {
protected:
    const Spawner& spawner() const { return SPAWNERS[GetParam()]; }
    // Another spawner of the table, to lead back through.
    const Spawner& next_spawner() const { return SPAWNERS[(GetParam() + 1) % std::size(SPAWNERS)]; }

    // The start of a refusal of the spawner's key in an archetype's file, which gives no name:
    // the archetype goes by its key, placed or spawned.
    std::string refused_in(const std::string& archetype) const
    {
        return file_of(archetype) + " \"" + archetype + "\" / components \"" + spawner().type +
               "\" / \"" + spawner().key + "\": ";
    }
};

// An archetype placed by a level that makes itself again: its own spawner refuses it.
TEST_P(SpawnLoopTest, AProductThatCarriesTheSameSpawnerIsRefusedWithItsChain)
{
    add_archetype("Loop", {{spawner(), "Loop"}});
    EXPECT_EQ(refusal([this] { add_object(R"({"name": "Placed", "archetype": "Loop"})"); }),
              refused_in("Loop") +
                  "archetype \"Loop\" carries a spawner that spawns it again: \"Loop\" -> \"Loop\" "
                  "(placed by test object \"Placed\")");
}

TEST_P(SpawnLoopTest, AProductLeadingBackThroughAnotherArchetypeIsRefusedAndOneLeadingElsewherePlaysOn)
{
    // Safe makes Other, whose child carries another kind of spawner, making a crate.
    add_archetype("Safe", {{spawner(), "Other"}});
    add_archetype("Other", {{next_spawner(), "Crate"}}, true);
    EXPECT_EQ(refusal([this] {
                  spawn("Safe", glm::vec3(0.0f));
                  run_frames(2);
              }),
              "no error");

    // Ping makes Pong, whose child carries another kind of spawner, making Ping again.
    add_archetype("Ping", {{spawner(), "Pong"}});
    add_archetype("Pong", {{next_spawner(), "Ping"}}, true);
    EXPECT_EQ(refusal([this] { spawn("Ping", glm::vec3(0.0f)); }),
              refused_in("Ping") +
                  "archetype \"Pong\" carries a spawner that spawns it again: \"Pong\" -> \"Ping\" -> \"Pong\"");
}

INSTANTIATE_TEST_SUITE_P(Spawners, SpawnLoopTest, ::testing::Range<std::size_t>(0, std::size(SPAWNERS)),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(SPAWNERS[info.param].type) + SPAWNERS[info.param].key;
                         });

const Spawner RAIN = SPAWNERS[0];
const Spawner PARACHUTE = SPAWNERS[1];

// Start makes Mid, which makes Tick, and Tick and Tock make each other: Start's rain is not to
// blame and ends its walk; Mid's own rain refuses Tick. A key that names no archetype leads
// nowhere.
TEST_F(SpawnLoopScene, ALoopThatDoesNotReturnToTheProductIsLeftToTheSpawnersBeforeIt)
{
    add_archetype("Start", {{RAIN, "Mid"}});
    add_archetype("Mid", {{RAIN, "Tick"}, {PARACHUTE, "NoSuchArchetype"}});
    add_archetype("Tick", {{RAIN, "Tock"}});
    add_archetype("Tock", {{RAIN, "Tick"}});
    EXPECT_EQ(refusal([this] { spawn("Start", glm::vec3(0.0f)); }), "no error");
    EXPECT_EQ(refusal([this] { spawn("Mid", glm::vec3(0.0f)); }),
              file_of("Mid") + " \"Mid\" / components \"SpawnRandomBombs\" / \"Bomb\": archetype \"Tick\" carries a "
                               "spawner that spawns it again: \"Tick\" -> \"Tock\" -> \"Tick\"");
}

// Forty layers of two archetypes, each making both of the next layer: 2^40 ways down, each
// archetype walked once, and the shortest way back named.
TEST_F(SpawnLoopScene, AWideAndDeepWebIsWalkedOnceToTheLoopAtItsEnd)
{
    constexpr int LAYERS = 40;
    const auto name = [](int layer, char side) {
        return "L" + std::to_string(layer % LAYERS) + side;
    };
    for (int layer = 0; layer < LAYERS; ++layer)
        for (const char side : {'a', 'b'})
            add_archetype(name(layer, side), {{RAIN, name(layer + 1, 'a')}, {PARACHUTE, name(layer + 1, 'b')}});
    add_archetype("Top", {{RAIN, "L0a"}});
    std::string chain = "\"L0a\"";
    for (int layer = 1; layer <= LAYERS; ++layer)
        chain += " -> \"" + name(layer, 'a') + "\"";
    EXPECT_EQ(refusal([this] { spawn("Top", glm::vec3(0.0f)); }),
              file_of("Top") + " \"Top\" / components \"SpawnRandomBombs\" / \"Bomb\": archetype \"L0a\" carries a "
                               "spawner that spawns it again: " + chain);
}

} // namespace
} // namespace test
