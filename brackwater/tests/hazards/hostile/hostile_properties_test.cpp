// The hostile run of the hazards: every number among the properties of each hazard of the
// hazard arenas, and of the archetypes they bring, is set in turn to numbers at the edges of
// what data can hold, and the arena plays some seconds in a copy of the data folder. Nothing
// may crash, hang, breed objects without end or send a body off to no number; a value the game
// refuses is refused with its file and key named.
#include "tests/hazards/ground_scene.h"
#include "tests/support/data_copy.h"
#include "tests/support/json_text.h"
#include "tests/support/scene.h"

#include "flow/demo_log.h"
#include "flow/level_presentation_camera.h"
#include "hazards/digging_state.h"
#include "hazards/mole_sm.h"
#include "hazards/trebuchet_locked.h"
#include "hazards/trebuchet_sm.h"
#include "player/team_selection.h"

#include <corvane/physics/rigid_body.h>
#include <corvane/property/serializable.h>
#include <corvane/random/random.h>
#include <corvane/resource/manager.h>
#include <corvane/rtti/creator.h>
#include <corvane/rtti/type.h>
#include <corvane/space/level.h>

#include <cfloat>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test {
namespace {

using input::controller::Slot;

// Seconds of play per value: every hazard acts within them at its quick settings.
constexpr std::uint64_t FRAMES = 5 * 60;
// Far more objects than an arena holds, even with a bomb a frame for the whole run.
constexpr std::size_t MAX_OBJECTS = 4000;

// Numbers at the edges of what a float, or an integer of data, holds.
struct Hostile {
    const char* name;
    Json::Value value;
};
const Hostile HOSTILE[] = {
    {"Huge", 3e38},
    {"HugeBelowZero", -3e38},
    {"LargestFloat", static_cast<double>(FLT_MAX)},
    {"BelowTheSmallestNormal", 1e-39},
    {"SmallestOfAll", 1e-45},
    {"Zero", 0},
    {"MinusOne", -1},
    {"Largest32BitInteger", Json::UInt64(4294967295u)},
    {"Largest64BitInteger", Json::UInt64(18446744073709551615u)},
};

// Properties merged into a component of a file of the data folder (objects merge key by key,
// arrays element by element, a null element keeping what was there).
struct Patch {
    const char* file;
    const char* object;
    const char* component;
    const char* properties;
};

// What shows that a hazard acted: a log line's start, or a live object's name.
struct Evidence {
    const char* line = nullptr;
    const char* object = nullptr;
};

class HostileRun;

struct Subject {
    const char* name;
    const char* level;
    const char* file; // the component whose numbers are set, in this file of the data folder
    const char* object;
    const char* component;
    Evidence acted;
};

// Per arena, the settings that make its hazards act within the run, and what the test does
// each frame in place of the players.
struct Arena {
    std::vector<Patch> quick;
    std::function<void(HostileRun&)> feed;
};

// One step of a path into JSON: a key, or an index when the key is empty.
struct Step {
    std::string key;
    Json::ArrayIndex index = 0;
};
using Path = std::vector<Step>;

std::string describe(const Path& path)
{
    std::string text;
    for (const Step& step : path)
        text += step.key.empty() ? "[" + std::to_string(step.index) + "]" : "/\"" + step.key + "\"";
    return text;
}

Json::Value& at(Json::Value& value, const Step& step)
{
    return step.key.empty() ? value[step.index] : value[step.key];
}

void merge(Json::Value& into, const Json::Value& patch)
{
    if (patch.isObject() && into.isObject()) {
        for (const std::string& key : patch.getMemberNames())
            merge(into[key], patch[key]);
    } else if (patch.isArray() && into.isArray()) {
        for (Json::ArrayIndex i = 0; i < patch.size(); ++i)
            if (!patch[i].isNull())
                merge(into[i], patch[i]);
    } else {
        into = patch;
    }
}

// The numbers of a JSON value (booleans are no numbers), with their paths.
void numbers(const Json::Value& value, Path& path, std::vector<Path>& found)
{
    if (value.isNumeric() && !value.isBool()) {
        found.push_back(path);
    } else if (value.isArray()) {
        for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
            path.push_back({"", i});
            numbers(value[i], path, found);
            path.pop_back();
        }
    } else if (value.isObject()) {
        for (const std::string& key : value.getMemberNames()) {
            path.push_back({key, 0});
            numbers(value[key], path, found);
            path.pop_back();
        }
    }
}

// The object of this name in a level's objects or an archetype, at any depth.
Json::Value* find_object(Json::Value& description, const std::string& name)
{
    if (!description.isObject())
        return nullptr;
    if (description.get("name", "").asString() == name)
        return &description;
    for (const char* list : {"objects", "children"})
        if (description.isMember(list) && description[list].isArray())
            for (Json::Value& child : description[list])
                if (Json::Value* found = find_object(child, name))
                    return found;
    return nullptr;
}

Json::Value& properties_of(Json::Value& file, const std::string& object, const std::string& component)
{
    Json::Value* found = find_object(file, object);
    if (!found)
        throw std::runtime_error("no object \"" + object + "\"");
    for (Json::Value& entry : (*found)["components"])
        if (entry["type"].asString() == component)
            return entry["properties"];
    throw std::runtime_error("\"" + object + "\" has no " + component);
}

// Adds the type's defaults for the numbers the data leaves out, states included: they are
// properties of the hazard too.
void add_defaults(const std::string& type_name, Json::Value& properties);

void add_state_defaults(Json::Value& state)
{
    Json::Value properties = state.isMember("properties") ? state["properties"] : Json::Value(Json::objectValue);
    add_defaults(state["type"].asString(), properties);
    if (!properties.empty())
        state["properties"] = properties;
}

void add_defaults(const std::string& type_name, Json::Value& properties)
{
    const rtti::Type* type = rtti::Type::find(type_name.c_str());
    if (!type || !type->creator())
        throw std::runtime_error("no type " + type_name);
    const std::unique_ptr<rtti::Base> made = type->creator()->create();
    Json::Value defaults;
    dynamic_cast<const property::Serializable&>(*made).to_json(defaults);
    for (const std::string& key : defaults.getMemberNames()) {
        const Json::Value& value = defaults[key];
        const bool plain = value.isNumeric() || (value.isArray() && !value.empty() && value[0].isNumeric());
        if (plain && !value.isBool() && !properties.isMember(key))
            properties[key] = value;
    }
    if (properties.isMember("States"))
        for (Json::Value& state : properties["States"])
            add_state_defaults(state);
}

// The key a refusal must name: the last key of the path.
std::string key_of(const Path& path)
{
    for (auto step = path.rbegin(); step != path.rend(); ++step)
        if (!step->key.empty())
            return step->key;
    return {};
}

std::string file_name(const std::string& file)
{
    return file.substr(file.rfind('/') + 1);
}

const std::map<std::string, Arena>& arenas();

// One run of an arena from a copy of the data folder.
class HostileRun : public Scene {
public:
    HostileRun() : Scene("hazards") {}

    static void SetUpTestSuite() { data = std::make_unique<DataCopy>("hostile_hazards"); }
    static void TearDownTestSuite() { data.reset(); }

    // What one run came to.
    struct Outcome {
        std::optional<std::string> refusal; // the error that stopped the level
        std::optional<std::string> fault;   // the first rule the run broke
        std::vector<std::string> log;
        bool acted = false;
    };

    // Writes the files, plays the level for the frames and checks it as it goes.
    Outcome play(const std::string& level, const std::map<std::string, Json::Value>& files, const Evidence& acted)
    {
        for (const auto& [file, content] : files)
            data->write(file, content);
        Outcome outcome;
        TearDown();
        log = &outcome.log;
        SetUp();
        try {
            space().load_level_uninitialized(resource::manager::get<space::Level>(level));
            space().initialize(*game);
            // The round starts at once: no flight over the arena, no countdown.
            component<LevelPresentationCamera>("Camera").start_round();
            const Arena& arena = arenas().at(level);
            for (std::uint64_t frame = 0; frame < FRAMES && !outcome.fault; ++frame) {
                if (arena.feed)
                    arena.feed(*this);
                run_frame();
                outcome.acted = outcome.acted || shows(acted, outcome.log);
                outcome.fault = check(frame);
            }
        } catch (const std::exception& error) {
            outcome.refusal = error.what();
        }
        log = nullptr;
        for (const auto& [file, content] : files)
            data->restore(file);
        return outcome;
    }

    std::uint64_t frame() const { return game->frame(); }
    using Scene::space;
    using Scene::spawn;

    static std::unique_ptr<DataCopy> data;

protected:
    void prepare_globals() override
    {
        resource::manager::clear();
        resource::manager::load_manifest(data->folder());
        capture_message_boxes();
        random::seed(5489);
        team_player_counts = {2, 2};
        team_controller_slots = {{{Slot(0), Slot(1)}, {Slot(2), Slot(3)}}};
        DemoLog::set_sink([this](const std::string& line) {
            if (log)
                log->push_back(line);
        });
    }
    void TearDown() override
    {
        DemoLog::set_sink({});
        Scene::TearDown();
    }

private:
    bool shows(const Evidence& evidence, const std::vector<std::string>& lines) const
    {
        if (evidence.object && space().find_object(evidence.object))
            return true;
        if (evidence.line)
            for (const std::string& line : lines)
                if (line.starts_with(evidence.line))
                    return true;
        return false;
    }

    std::optional<std::string> check(std::uint64_t frame) const
    {
        const auto& objects = space().objects();
        const std::string when = ", at frame " + std::to_string(frame);
        if (objects.size() > MAX_OBJECTS)
            return std::to_string(objects.size()) + " objects" + when;
        if (frame % 30 != 29)
            return std::nullopt;
        for (const auto& object : objects) {
            if (!is_finite(object->world_transform().position))
                return "\"" + object->name() + "\" is at no number" + when;
            if (const auto* body = object->get<phy::RigidBody>(); body && !is_finite(body->velocity()))
                return "\"" + object->name() + "\" moves at no speed" + when;
        }
        return std::nullopt;
    }

    std::vector<std::string>* log = nullptr;
};

std::unique_ptr<DataCopy> HostileRun::data;

// A bomb dropped on the trebuchet whenever it is locked, as players bring them.
void feed_burrow(HostileRun& run)
{
    const core::ObjectPtr trebuchet = run.space().find_object("Trebuchet");
    auto* machine = trebuchet ? trebuchet->get<TrebuchetSM>() : nullptr;
    const std::uint64_t frame = run.frame();
    if (machine && machine->get_current_state() == machine->get_state<Locked>() && frame % 30 == 0)
        run.spawn("Bomb", trebuchet->transform().position + glm::vec3(0.0f, 3.0f, 0.0f));
    // The mole is hit whenever it stands up, as by the fourth player.
    const core::ObjectPtr mole = run.space().find_object("Mole");
    auto* moles = mole ? mole->get<MoleSM>() : nullptr;
    auto* digging = moles ? moles->get_state<DiggingState>() : nullptr;
    if (digging && moles->get_current_state() == digging && digging->surfacing && frame % 90 == 45) {
        digging->hitter = 4;
        digging->surfacing = false;
    }
}

// A material lies in the wind.
void feed_harbour(HostileRun& run)
{
    if (run.frame() == 0)
        run.spawn("Material", glm::vec3(0.0f, 1.0f, 0.0f));
}

const std::map<std::string, Arena>& arenas()
{
    static const std::map<std::string, Arena> all = {
        {"Harbour",
         {{{"levels/Harbour.json", "PirateShipSpawner", "PirateShipAcornSpawner",
            R"({"Period": 0.5, "Velocity": 40, "WaitDuration": 0.5, "TimeToStartMovingShip": 0.5, "ShipMoveTime": 1})"},
           {"archetypes/PirateShip.json", "PirateShip", "PirateShip", R"({"Velocity": 40})"},
           {"archetypes/PirateBombSpawner.json", "PirateBombSpawner", "SpawnRandomBombs",
            R"({"Period": 0.1, "BombDuration": 1})"},
           {"levels/Harbour.json", "SquirrelManager", "SquirrelBombManager", R"({"Period": 0.5})"},
           {"levels/Harbour.json", "SquirrelWest", "SquirrelBombSpawner", R"({"TimeToMove": 0.5, "BombDuration": 1})"},
           {"levels/Harbour.json", "SquirrelEast", "SquirrelBombSpawner", R"({"TimeToMove": 0.5, "BombDuration": 1})"},
           {"levels/Harbour.json", "Wind", "HazardWind",
            R"({"MinWeakTime": 0.5, "MaxWeakTime": 1, "MinGustTime": 0.5, "MaxGustTime": 1, "GustProbability": 0.5})"}},
          feed_harbour}},
        {"Skyfall", {{{"levels/Skyfall.json", "BombRain", "SpawnRandomBombs", R"({"Period": 0.3, "BombDuration": 2})"}}, {}}},
        {"Thicket",
         {{{"levels/Thicket.json", "HazardBlockade", "HazardBlockadeSM",
            R"({"TimeOfGrowth": 1, "TimeOfBlock": 1, "TimeOfDrop": 1,
                "States": [null, {"properties": {"TimeUntilBlock": 0.5}}]})"}},
          {}}},
        {"Burrow",
         {{{"levels/Burrow.json", "Timer", "Gameloop", R"({"time_for_round": 4})"},
           {"levels/Burrow.json", "Earthquakes", "HazardEarthquake", R"({"StartTimeOffset": 0.25, "TimeBetweenQuakes": 0.25})"},
           {"levels/Burrow.json", "Trebuchet", "TrebuchetSM",
            R"({"States": [{"properties": {"RotateDuration": 0.5}}, {"properties": {"LockDuration": 2}},
                           {"properties": {"ShotDuration": 1}}]})"},
           {"levels/Burrow.json", "Mole", "MoleSM",
            R"({"States": [{"properties": {"UndergroundTime": 0.5, "GetOutTime": 0.25, "TimeTillEarthquake": 2}}]})"}},
          feed_burrow}},
    };
    return all;
}

const Subject SUBJECTS[] = {
    {"AcornSpawner", "Harbour", "levels/Harbour.json", "PirateShipSpawner", "PirateShipAcornSpawner",
     {"pirate ship arrives"}},
    {"PirateShip", "Harbour", "archetypes/PirateShip.json", "PirateShip", "PirateShip", {nullptr, "PirateBombSpawner"}},
    {"PirateShipBombs", "Harbour", "archetypes/PirateBombSpawner.json", "PirateBombSpawner", "SpawnRandomBombs",
     {nullptr, "PirateBombSpawner"}},
    {"SquirrelManager", "Harbour", "levels/Harbour.json", "SquirrelManager", "SquirrelBombManager",
     {"squirrel drops a bomb"}},
    {"SquirrelBombs", "Harbour", "levels/Harbour.json", "SquirrelWest", "SquirrelBombSpawner",
     {"squirrel drops a bomb: SquirrelWest"}},
    {"Wind", "Harbour", "levels/Harbour.json", "Wind", "HazardWind", {"gust of wind"}},
    {"WindOnBombs", "Harbour", "archetypes/Bomb.json", "Bomb", "AffectedByWind", {"squirrel drops a bomb"}},
    {"WindOnAcorns", "Harbour", "archetypes/Acorn.json", "Acorn", "AffectedByWind", {nullptr, "Acorn"}},
    {"WindOnMaterials", "Harbour", "archetypes/Material.json", "Material", "AffectedByWind", {nullptr, "Material"}},
    {"BombRain", "Skyfall", "levels/Skyfall.json", "BombRain", "SpawnRandomBombs", {"bomb rain"}},
    {"Blockade", "Thicket", "levels/Thicket.json", "HazardBlockade", "HazardBlockadeSM", {"blockade down"}},
    {"BlockadeSquirrels", "Thicket", "archetypes/BlockadeSquirrels.json", "BlockadeSquirrel", "BlockadeSquirrel",
     {"blockade down"}},
    {"Earthquakes", "Burrow", "levels/Burrow.json", "Earthquakes", "HazardEarthquake", {"earthquake 1/"}},
    {"Trebuchet", "Burrow", "levels/Burrow.json", "Trebuchet", "TrebuchetSM", {"trebuchet shot"}},
    {"Mole", "Burrow", "levels/Burrow.json", "Mole", "MoleSM", {"mole earthquake"}},
};

void PrintTo(const Subject& subject, std::ostream* out)
{
    *out << subject.name;
}

// The subject's files with its arena's quick settings, and the type's defaults added to the
// properties under test.
class HostileSubject : public HostileRun {
protected:
    void prepare(const Subject& subject)
    {
        for (const Patch& patch : arenas().at(subject.level).quick) {
            if (!quick.count(patch.file))
                quick[patch.file] = data->original(patch.file);
            merge(properties_of(quick[patch.file], patch.object, patch.component),
                  parse_json(patch.properties, patch.file));
        }
        if (!quick.count(subject.file))
            quick[subject.file] = data->original(subject.file);
        add_defaults(subject.component, properties_of(quick[subject.file], subject.object, subject.component));
    }

    std::map<std::string, Json::Value> quick;

    // Sets each number of the subject's properties in turn to the value and plays the arena:
    // the run must keep the rules, and a refusal must name the file and key.
    void set_each_number(const Subject& subject, const Json::Value& value, bool refused)
    {
        prepare(subject);
        std::vector<Path> paths;
        Path walk;
        numbers(properties_of(quick[subject.file], subject.object, subject.component), walk, paths);
        for (const Path& path : paths) {
            std::map<std::string, Json::Value> files = quick;
            Json::Value* target = &properties_of(files[subject.file], subject.object, subject.component);
            for (const Step& step : path)
                target = &at(*target, step);
            *target = value;
            SCOPED_TRACE(file_name(subject.file) + " \"" + subject.object + "\" " + subject.component +
                         describe(path) + " = " + value.toStyledString());
            const Outcome outcome = play(subject.level, files, {});
            EXPECT_FALSE(outcome.fault) << *outcome.fault;
            EXPECT_TRUE(outcome.refusal || !refused) << "played on";
            if (!outcome.refusal)
                continue;
            EXPECT_NE(outcome.refusal->find(file_name(subject.file)), std::string::npos) << *outcome.refusal;
            EXPECT_NE(outcome.refusal->find("\"" + key_of(path) + "\""), std::string::npos) << *outcome.refusal;
        }
    }
};

class HostileCalm : public HostileSubject, public ::testing::WithParamInterface<Subject> {};

// Else the run would tell nothing about the hazard.
TEST_P(HostileCalm, EachHazardActsWithinTheRunAtItsQuickSettings)
{
    const Subject& subject = GetParam();
    prepare(subject);
    const Outcome calm = play(subject.level, quick, subject.acted);
    ASSERT_FALSE(calm.refusal) << *calm.refusal;
    EXPECT_FALSE(calm.fault) << *calm.fault;
    EXPECT_TRUE(calm.acted);
}

INSTANTIATE_TEST_SUITE_P(Hazards, HostileCalm, ::testing::ValuesIn(SUBJECTS),
                         [](const ::testing::TestParamInfo<Subject>& info) { return std::string(info.param.name); });

void PrintTo(const Hostile& hostile, std::ostream* out)
{
    *out << hostile.name;
}

class HostileProperties : public HostileSubject,
                          public ::testing::WithParamInterface<std::tuple<Subject, Hostile>> {};

TEST_P(HostileProperties, EachNumberPlaysOnOrIsRefusedNamingFileAndKey)
{
    const auto& [subject, hostile] = GetParam();
    set_each_number(subject, hostile.value, false);
}

INSTANTIATE_TEST_SUITE_P(Hazards, HostileProperties,
                         ::testing::Combine(::testing::ValuesIn(SUBJECTS), ::testing::ValuesIn(HOSTILE)),
                         [](const ::testing::TestParamInfo<std::tuple<Subject, Hostile>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

class HostileBeyondAFloat : public HostileSubject, public ::testing::WithParamInterface<Subject> {};

TEST_P(HostileBeyondAFloat, EachNumberBeyondTheLargestFloatIsRefusedNamingFileAndKey)
{
    for (const double value : {1e39, -1e39})
        set_each_number(GetParam(), value, true);
}

INSTANTIATE_TEST_SUITE_P(Hazards, HostileBeyondAFloat, ::testing::ValuesIn(SUBJECTS),
                         [](const ::testing::TestParamInfo<Subject>& info) { return std::string(info.param.name); });

} // namespace
} // namespace test
