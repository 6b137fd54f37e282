// The built program on damaged copies of the data folder and on broken input scripts, for some
// frames: it ends by itself, with status 0 or 1 and never by a signal, and what it says names
// the file and the key (or the script's line) at fault.
#include "program_run.h"

#include "tests/support/data_copy.h"
#include "tests/support/json_text.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace test {
namespace {

// Leaves the first bytes of the file.
void cut(const DataCopy& data, const char* file, std::size_t bytes)
{
    std::filesystem::resize_file(data.path(file), bytes);
}

// Sets one property of the first component of this type in a level.
void set_property(const DataCopy& data, const char* level, const char* type, const char* key, const Json::Value& value)
{
    Json::Value content = data.original(level);
    for (Json::Value& object : content["objects"])
        for (Json::Value& component : object["components"])
            if (component["type"].asString() == type) {
                component["properties"][key] = value;
                data.write(level, content);
                return;
            }
    FAIL() << level << " has no " << type;
}

// Replaces the one place of a text in a file.
void replace_text(const DataCopy& data, const char* file, std::string_view from, std::string_view to)
{
    std::ifstream in(data.path(file));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << " has no " << from;
    ASSERT_EQ(text.find(from, at + 1), std::string::npos) << file << " has " << from << " twice";
    data.write_text(file, text.replace(at, from.size(), to));
}

// Gives an archetype one more component, written as JSON.
void add_component(const DataCopy& data, const char* archetype, const std::string& component)
{
    Json::Value content = data.original(archetype);
    content["components"].append(parse_json(component, archetype));
    data.write(archetype, content);
}

struct Case {
    const char* what;
    std::function<void(const DataCopy&)> damage;
    std::vector<std::string> variables; // "MARROWICK_INPUT=" is followed by the copy's folder
    bool refused;                       // ends with status 1, else 0
    std::vector<std::string> named;     // what standard error names
};

TEST(HostileProgram, DamagedDataAndBrokenScriptsEndTheRunWithAStatusAndAMessageNamingFileAndKey)
{
    const Case cases[] = {
        {"a level cut short", [](const DataCopy& data) { cut(data, "levels/Meadow.json", 300); },
         {"MARROWICK_LEVEL=Meadow"}, true, {"levels/Meadow.json", "malformed JSON"}},
        {"a hazard's property of the wrong type",
         [](const DataCopy& data) {
             set_property(data, "levels/Harbour.json", "PirateShipAcornSpawner", "Period", "soon");
         },
         {"MARROWICK_LEVEL=Harbour"}, true, {"levels/Harbour.json", "\"PirateShipSpawner\"", "\"Period\""}},
        // A value an archetype gives is named in the archetype's file, with the level object
        // that placed it.
        {"a number of an archetype that a level places",
         [](const DataCopy& data) {
             replace_text(data, "archetypes/Player.json", "\"EmittingParticles\": 14", "\"EmittingParticles\": -1");
         },
         {"MARROWICK_LEVEL=Meadow"}, true,
         {"archetypes/Player.json \"Player\" / components \"PlayerMovementSM\" / \"States\"[0] \"FreeMovementState\" / "
          "\"States\"[1] \"RunningAnim\" / \"EmittingParticles\": number -1 is out of range 0 to 4294967295 "
          "(placed by levels/Meadow.json: objects[6] \"Player1\")"}},
        // It would take every pick and make one more of itself, for ever.
        {"a generator that makes generators",
         [](const DataCopy& data) {
             replace_text(data, "archetypes/MaterialGenerator.json", "\"MaterialArchetype\": \"Material\"",
                          "\"MaterialArchetype\": \"MaterialGenerator\"");
         },
         {"MARROWICK_LEVEL=Meadow"}, true,
         {"archetypes/MaterialGenerator.json \"MaterialGenerator\" / components \"MaterialGenerator\" / "
          "\"MaterialArchetype\": archetype \"MaterialGenerator\" makes no BuildingMaterial (placed by levels/Meadow.json"}},
        // Each bomb would bring a rain of its own, and the bombs would multiply frame by frame.
        {"a bomb that carries a rain of bombs",
         [](const DataCopy& data) {
             add_component(data, "archetypes/Bomb.json",
                           R"({"type": "SpawnRandomBombs", "properties": {"Period": 0.5, "YOffset": 10,
                               "BombDuration": 9, "UseParachute": false, "Bomb": "Bomb"}})");
         },
         {"MARROWICK_LEVEL=Skyfall", "MARROWICK_INPUT=" BRACKWATER_TEST_FIXTURES "/hazards/skyfall.input"}, true,
         {"levels/Skyfall.json: objects[28] \"BombRain\" / components \"SpawnRandomBombs\" / \"Bomb\": archetype "
          "\"Bomb\" carries a spawner that spawns it again: \"Bomb\" -> \"Bomb\""}},
        // Each recipe icon would build the icons of a recipe of its own as it starts, and start
        // them by hand: spawns inside starts, for ever.
        {"recipe icons that carry a crafting table",
         [](const DataCopy& data) {
             add_component(data, "archetypes/OrbitalMaterialIcon.json",
                           R"({"type": "CraftingTable", "properties": {"OwnerPlayers": [{"Name": "Player1"}],
                               "Recipes": [{"Recipe": {"Elements": [{"type": 3}]}, "Result": "Bumper"}]}})");
         },
         {"MARROWICK_LEVEL=Meadow"}, true,
         {"archetypes/OrbitalMaterialIcon.json: spawns inside spawns nest more than 64 deep, through archetypes "
          "Building -> OrbitalMaterialIcon (64 times)"}},
        {"an archetype that a hazard names, cut short",
         [](const DataCopy& data) { cut(data, "archetypes/Bomb.json", 200); }, {"MARROWICK_LEVEL=Skyfall"}, true,
         {"archetypes/Bomb.json", "\"BombRain\"", "\"Bomb\""}},
        {"a level file gone", [](const DataCopy& data) { std::filesystem::remove(data.path("levels/Harbour.json")); },
         {"MARROWICK_LEVEL=Harbour"}, true, {"levels/Harbour.json", "\"Harbour\""}},
        // Told when looked up, then refused: the menu would have no level to open.
        {"the pause menu's level file gone",
         [](const DataCopy& data) { std::filesystem::remove(data.path("levels/PauseMenu.json")); },
         {"MARROWICK_LEVEL=Meadow"}, true,
         {"Resource not found", "\"PauseLevel\": level \"PauseMenu\": file levels/PauseMenu.json not found"}},
        {"a manifest entry that is no file name",
         [](const DataCopy& data) {
             Json::Value manifest = data.original("manifest.json");
             manifest["levels"]["Harbour"] = 5;
             data.write("manifest.json", manifest);
         },
         {"MARROWICK_LEVEL=Harbour"}, true, {"manifest.json", "\"levels\"", "\"Harbour\""}},
        {"an engine setting of the wrong type",
         [](const DataCopy& data) {
             Json::Value engine = data.original("engine.json");
             engine["seed"] = "lucky";
             data.write("engine.json", engine);
         },
         {}, true, {"engine.json", "\"seed\""}},
        // Told, and played on without the bombs.
        {"an archetype gone that a hazard spawns in play",
         [](const DataCopy& data) { std::filesystem::remove(data.path("archetypes/Bomb.json")); },
         {"MARROWICK_LEVEL=Skyfall", "MARROWICK_FRAMES=400"}, false, {"\"Bomb\"", "\"BombRain\""}},
        // Two sensors that players can carry, touching: one press, and the next throws.
        {"a pick sensor that players can carry",
         [](const DataCopy& data) {
             replace_text(data, "archetypes/Player.json", R"({"type": "BoxCollider", "properties": {"Ghost": true)",
                          R"({"type": "PickAble"}, {"type": "BoxCollider", "properties": {"Ghost": true)");
             Json::Value manifest = data.original("manifest.json");
             manifest["levels"]["Touching"] = "levels/Touching.json";
             data.write("manifest.json", manifest);
             data.write_text("levels/Touching.json", R"({"objects": [
                 {"name": "Ground", "transform": {"position": [0, -0.5, 0], "scale": [50, 1, 50]},
                  "components": [{"type": "RigidBody", "properties": {"Dynamic": false}}, {"type": "BoxCollider"}]},
                 {"name": "HealthStaminaFeedback", "archetype": "HealthStaminaFeedback"},
                 {"name": "Player1", "archetype": "Player", "transform": {"position": [0, 1, 0]}},
                 {"name": "Player2", "archetype": "Player", "transform": {"position": [0.5, 1, 0.5]}}]})");
             data.write_text("press.input", "30 key_tap SPACE\n60 key_tap SPACE\n");
         },
         {"MARROWICK_LEVEL=Touching", "MARROWICK_INPUT=press.input"}, false, {}},
        {"a stick value that is no number",
         [](const DataCopy& data) { data.write_text("broken.input", "start connect 0\n5 stick 0 left nan 0\n"); },
         {"MARROWICK_INPUT=broken.input"}, true, {"broken.input:2:", "\"nan\""}},
        {"a frame beyond any frame number",
         [](const DataCopy& data) {
             data.write_text("broken.input", "start connect 0\n99999999999999999999999 button_tap 0 A\n");
         },
         {"MARROWICK_INPUT=broken.input"}, true, {"broken.input:2:", "\"99999999999999999999999\""}},
        {"control bytes and bytes of no text",
         [](const DataCopy& data) {
             data.write_text("broken.input", std::string("start connect 0\n\x01\x1b[31m\xff 7\n", 21));
         },
         {"MARROWICK_INPUT=broken.input"}, true, {"broken.input:2:", "\\u0001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DataCopy data("hostile_program");
        c.damage(data);
        std::vector<std::string> variables = {"MARROWICK_DATA=" + data.folder().string()};
        for (const std::string& variable : c.variables)
            variables.push_back(variable.starts_with("MARROWICK_INPUT=")
                                    ? "MARROWICK_INPUT=" + data.path(variable.substr(16)).string()
                                    : variable);
        if (std::none_of(variables.begin(), variables.end(),
                         [](const std::string& variable) { return variable.starts_with("MARROWICK_FRAMES="); }))
            variables.emplace_back("MARROWICK_FRAMES=120");
        const ProgramRun run = run_program(variables);
        ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status) << "\n" << run.errors;
        EXPECT_EQ(WEXITSTATUS(run.status), c.refused ? 1 : 0) << run.errors;
        for (const std::string& part : c.named)
            EXPECT_NE(run.errors.find(part), std::string::npos) << part << " in:\n" << run.errors;
    }
}

} // namespace
} // namespace test
