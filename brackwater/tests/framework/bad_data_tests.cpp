/*
 * Checks that bad level, archetype and component data fails with a message that names where the
 * bad value sits and says what is wrong in plain words, and that a good level reads the same
 * property types. The fixture loads the framework manifest before each test and clears it after,
 * and each test owns a Game and its main space. Level tests load through that space and catch
 * std::runtime_error, while component tests call from_json on a freshly built component. One test
 * walks every creatable component and state type and corrupts each value it writes, one value at a
 * time. TraitsProbe and ProbeFruit give the fixture levels a fixed array and a reflective
 * enumeration to get wrong.
 */
#include "fixture_data.h"
#include "tests/support/message_box_capture.h"

#include "flow/day_night_light.h"
#include "flow/level_presentation_camera.h"
#include "flow/tutorial_arrow.h"
#include "flow/tutorial_signs.h"
#include "framework/registration.h"
#include "materials/crafting_table.h"

#include <corvane/application/config.h>
#include <corvane/core/game_object.h>
#include <corvane/space/game.h>
#include <corvane/space/space.h>

#include <gtest/gtest.h>

#include <corvane/rtti/type.h>
#include <corvane/sm/state.h>

#include <json/reader.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

// Three values, 0 to 2, so the BadEnum fixture can give 7, which lies outside that range.
REFLECTIVE_ENUM(ProbeFruit, apple, pear, plum);

// A component with the program's checked property types, created by name from fixture levels.
class TraitsProbe : public core::Component {
    RTTI_DECLARE_TYPE(TraitsProbe)
    PROPERTY_DECLARE_SERIALIZABLE()
public:
    // Two entries that both default to 0.5: LongArray gives three entries to this size of two, and
    // GoodProbe sets only the first so the second can be seen keeping its default.
    std::array<float, 2> mPair{0.5f, 0.5f};
    // Left to its default, which for a reflective enumeration is its first value.
    ProbeFruit mFruit;
};

RTTI_DEFINE_TYPE(TraitsProbe, core::Component);
PROPERTY_REGISTER(TraitsProbe)
{
    // Registered under the member name mPair, while the expected messages name the key "Pair": the
    // leading m is dropped from the key the data uses.
    property::add_property(TraitsProbe::PROPERTIES, "mPair", &TraitsProbe::mPair);
    property::add_property(TraitsProbe::PROPERTIES, "mFruit", &TraitsProbe::mFruit);
}

namespace {

// Gives the case table a plain function pointer per component type, so each case builds a fresh
// component of its own type.
template <class C>
std::unique_ptr<core::Component> make()
{
    return std::make_unique<C>();
}

class BadData : public test::FixtureResources {
protected:
    // Loads a level without initializing its objects and returns the runtime_error text, or "no
    // error" when loading succeeds, so a whole message can be compared in one EXPECT_EQ. Any other
    // exception type is not caught here and fails the test.
    std::string load_error(const char* level)
    {
        try {
            space.load_level_uninitialized(resource::manager::get<space::Level>(level));
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "no error";
    }

    // Declared before space, because space is a reference into game and members are built in
    // declaration order.
    space::Game game;
    space::Space& space = game.main_space();
};

TEST_F(BadData, ErrorsOfTheProgramsTraitsNameTheFileAndTheKey)
{
    struct Case {
        const char* level;
        std::string message;
    };
    // Each message runs from the level file to the object by index and name, then the component,
    // then the key, and only then says what is wrong.
    const Case cases[] = {
        {"LongArray", "levels/LongArray.json: objects[0] \"Probe\" / components \"TraitsProbe\" / \"Pair\": "
                      "a fixed array of 2 entries was given 3"},
        {"BadEnum", "levels/BadEnum.json: objects[0] \"Probe\" / components \"TraitsProbe\" / \"Fruit\": "
                    "ProbeFruit has no value 7 (it has 0 to 2)"},
        {"HugeEnum", "levels/HugeEnum.json: objects[0] \"Probe\" / components \"TraitsProbe\" / \"Fruit\": "
                     "number 18446744073709551616 is out of range 0 to 18446744073709551615"},
        // A key inside a sound is named after the sound's own.
        {"LoudShip", "levels/LoudShip.json: objects[0] \"Ship\" / components \"PirateShip\" / \"EvilLaughSound\" / "
                     "\"Volume\": number 1e+39 is out of range -3.4028235e+38 to 3.4028235e+38"},
        // A state's key is named within its machine's "States", not blamed on another key.
        {"BadGatherState", "levels/BadGatherState.json: objects[0] \"Blockade\" / components \"HazardBlockadeSM\" / "
                           "\"States\"[1] \"HazBlockGatherState\" / \"TimeUntilBlock\": "
                           "expected a number, found a string"},
        {"BadMoleGroup", "levels/BadMoleGroup.json: objects[0] \"Mole\" / components \"MoleSM\" / \"States\"[0] "
                         "\"DiggingState\" / \"OtherGroupShouldHave\": "
                         "collision group 4294967295 is out of range 0 to 31"},
    };
    // Streams the level name so that a failing case shows which fixture it was.
    for (const Case& c : cases)
        EXPECT_EQ(load_error(c.level), c.message) << c.level;
}

TEST_F(BadData, RefusalsNameThePathDownToTheValueInPlainWords)
{
    struct Case {
        std::unique_ptr<core::Component> (*make)();
        const char* json;
        const char* message;
    };
    // Each JSON is read straight into a new component, with no level around it, so each expected
    // message starts at the top key instead of a file and an object.
    const Case cases[] = {
        {&make<CraftingTable>, R"({"Recipes": [{"Recipe": {"Elements": [{"type": "wood"}]}}]})",
         R"("Recipes"[0] / "Recipe" / "Elements"[0] / "type": expected a number, found a string)"},
        {&make<CraftingTable>, R"({"Recipes": [{"Recipe": [0, 1]}]})",
         R"("Recipes"[0] / "Recipe": expected an object, found an array)"},
        {&make<LevelPresentationCamera>,
         R"({"InterestPoints": [{}, {"CamTransform": {"rotation": [1, 0, 0, "up"]}}]})",
         R"("InterestPoints"[1] / "CamTransform" / "rotation"[3]: expected a number, found a string)"},
        {&make<DayNightLight>, R"({"Dawn": {"Diffuse": [1, 1, 1]}})",
         R"("Dawn" / "Diffuse": expected an array of 4 numbers, found 3)"},
        {&make<DayNightLight>, R"({"Dawn": {"Sound": {"Sound": 5, "Volume": true, "Pitch": {}}}})",
         R"("Dawn" / "Sound" / "Pitch": expected a number, found an object)"},
        {&make<TutorialSigns>, R"({"StateData": [{}, {}, {"State": [2]}]})",
         R"("StateData"[2] / "State": expected a number, found an array)"},
        {&make<TutorialArrow>, R"({"StateData": [{"Position": 4}]})",
         R"("StateData"[0] / "Position": expected an array of 3 numbers, found a number)"},
        {&make<TutorialArrow>, R"({"StateData": [[]]})",
         R"("StateData"[0]: expected an object, found an array)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Json::Value value;
        std::istringstream text(c.json);
        // ASSERT ends the whole test if a case's JSON is itself malformed, because the read below
        // would then test nothing.
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), text, &value, nullptr));
        try {
            // Returning normally is a failure: every case holds data that the component must
            // refuse.
            c.make()->from_json(value);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

// Each value that a type writes, replaced in turn by values of every other shape: a read takes
// it (jsoncpp converts a number to text, say) or refuses it at its key in plain words.
TEST_F(BadData, EveryValueOfEveryTypeRefusesAWrongShapeAtItsKeyInPlainWords)
{
    // One value of each JSON shape except null: a bool, a negative fraction, a string, a one-entry
    // array and a one-key object.
    Json::Value shapes(Json::arrayValue);
    shapes.append(true);
    shapes.append(-1.5);
    shapes.append("text");
    // append returns the element it added, so 1 goes into the new array, giving [1].
    shapes.append(Json::Value(Json::arrayValue)).append(1);
    // In the same way, the appended object gets one member, giving {"key": 1}.
    shapes.append(Json::Value(Json::objectValue))["key"] = 1;
    std::size_t reads = 0;
    rtti::Type::for_each([&](const rtti::Type& type) {
        // Only types that can be created and that derive from a component or a state-machine state
        // are tried; any other type returns from the lambda at once.
        if (!type.creator() || !(type.is_derived_from(core::Component::TYPE) || type.is_derived_from(SM::State::TYPE)))
            return;
        Json::Value written;
        // A default-built object writes its own defaults, and those give the keys to corrupt. A
        // dynamic_cast to a reference throws std::bad_cast if the type is not Serializable.
        dynamic_cast<property::Serializable&>(*type.creator()->create()).to_json(written);
        // Every value of what it writes, nested ones included, by its path of keys and indices.
        std::vector<std::vector<Json::Value>> paths;
        // Held in std::function so that the lambda can call itself. It records the path to every
        // node except the root: for {"A": [1, 2]} the paths are ["A"], ["A", 0] and ["A", 1].
        const std::function<void(const Json::Value&, std::vector<Json::Value>&)> walk =
            [&](const Json::Value& value, std::vector<Json::Value>& path) {
                if (!path.empty())
                    paths.push_back(path);
                if (value.isObject())
                    for (const std::string& key : value.getMemberNames()) {
                        // Keys are stored as string values and indices as unsigned values, so the
                        // replacement loop below can tell them apart by their type.
                        path.emplace_back(key);
                        walk(value[key], path);
                        path.pop_back();
                    }
                else if (value.isArray())
                    for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
                        path.emplace_back(i);
                        walk(value[i], path);
                        path.pop_back();
                    }
            };
        std::vector<Json::Value> path;
        walk(written, path);
        // Each path is paired with each of the five shapes, and each pair works on a fresh copy of
        // the written data, so only one value is wrong per read.
        for (const std::vector<Json::Value>& at : paths)
            for (const Json::Value& shape : shapes) {
                Json::Value data = written;
                Json::Value* slot = &data;
                // Follows the path through the copy. A non-const operator[] returns a reference
                // inside data, so the assignment below changes data itself.
                for (const Json::Value& step : at)
                    slot = step.isString() ? &(*slot)[step.asString()] : &(*slot)[step.asUInt()];
                *slot = shape;
                ++reads;
                // A read that accepts the replaced value adds no failure; only a refusal's message
                // is checked.
                try {
                    dynamic_cast<property::Serializable&>(*type.creator()->create()).from_json(data);
                } catch (const std::exception& error) {
                    const std::string message = error.what();
                    // The top key of the path in quotes: for the path Recipes, 0, Recipe it is
                    // "Recipes", and the message must begin with it.
                    const std::string key = "\"" + at.front().asString() + "\"";
                    // rfind starting at position 0 can only match at the very start, so this
                    // checks a prefix.
                    EXPECT_EQ(message.rfind(key, 0), 0u) << type.name() << " " << message;
                    // These words would show that a raw jsoncpp conversion error reached the
                    // message without being put into plain words.
                    for (const char* words : {"Json::", "convertible", "requires", "objectValue"})
                        EXPECT_EQ(message.find(words), std::string::npos) << type.name() << " " << message;
                }
            }
    });
    // Makes sure the walk found real work: over a thousand corrupted reads, and not a handful or
    // none.
    EXPECT_GT(reads, 1000u);
}

TEST_F(BadData, DataAComponentRefusesAsItStartsIsNamedByFileObjectComponentAndKey)
{
    // Loads the level and then initializes it, so errors raised while components start come back
    // as text in the same way as load errors.
    const auto start_error = [this](const char* level) {
        try {
            space.load_level_uninitialized(resource::manager::get<space::Level>(level));
            space.initialize(game);
        } catch (const std::runtime_error& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    // Spawns from an archetype with no level, so the message starts at the archetype's file and
    // name.
    const auto spawn_error = [this](const char* archetype) {
        try {
            space.add_object_from_archetype(resource::manager::get<core::Archetype>(archetype));
        } catch (const std::runtime_error& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(start_error("PauseTypo"), "levels/PauseTypo.json: objects[0] \"PauseController\" / components "
                                        "\"CreatePause\" / \"PauseLevel\": manifest.json has no level \"PauseMenuTypo\"");
    EXPECT_EQ(start_error("PauseWithout"), "levels/PauseWithout.json: objects[0] \"PauseController\" / components "
                                           "\"CreatePause\" / \"PauseLevel\": no level to open the menu in");
    // A child object's path adds children, its index and its name after those of its parent.
    EXPECT_EQ(start_error("OwnerlessTable"),
              "levels/OwnerlessTable.json: objects[0] \"Stand\" / children[0] \"Table\" / components "
              "\"CraftingTable\" / \"OwnerPlayers\": no owner to take materials from: it needs at least one entry");
    EXPECT_EQ(spawn_error("BareTable"), "archetypes/BareTable.json \"BareTable\" / components \"CraftingTable\" / "
                                        "\"Recipes\": no recipe to work on: it needs at least one entry");
    // Placed by a level, the archetype still holds the key; the level object follows.
    EXPECT_EQ(start_error("PlacedBareTable"),
              "archetypes/BareTable.json \"BareTable\" / components \"CraftingTable\" / \"Recipes\": no recipe to work "
              "on: it needs at least one entry (placed by levels/PlacedBareTable.json: objects[0] \"BareTable\")");
    // A generator hands what it makes to the picker as a material.
    EXPECT_EQ(start_error("CrateGenerator"), "levels/CrateGenerator.json: objects[0] \"Generator\" / components "
                                             "\"MaterialGenerator\" / \"MaterialArchetype\": archetype \"Crate\" "
                                             "makes no BuildingMaterial");

    // An object made by code has no file: its name stands for it.
    core::GameObject& made = space.add_object("Made");
    // The component is added without starting, and initialize below is the call that refuses the
    // empty recipe list.
    made.add_uninitialized<CraftingTable>();
    try {
        made.initialize();
        ADD_FAILURE() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "object \"Made\" / components \"CraftingTable\" / \"Recipes\": no recipe to work on: "
                                   "it needs at least one entry");
    }
}

TEST_F(BadData, AnArchetypeDroppedBehindTheLoadingScreenIsReportedLikeAnyOther)
{
    // The loading level's bomb looks up the missing archetype that the next level names: the
    // look-up reports it and drops it while it waits in the loading list.
    test::MessageBoxCapture capture;
    // Set before loading so that the loading screen uses the GhostLoading level.
    application::config().loading_level = "GhostLoading";
    space.load_level_with_loading_screen(resource::manager::get<space::Level>("Haunted"));
    std::string error = "no error";
    // The error shows up while frames run, so frames run until one throws or ten have passed.
    for (int frame = 0; frame < 10 && error == "no error"; ++frame) {
        try {
            game.run_frame();
        } catch (const std::runtime_error& caught) {
            error = caught.what();
        }
    }
    // Restored before the assertions: a failed ASSERT returns from the test and would leave the
    // changed config behind for later tests.
    application::config() = {};
    // Exactly one message box is expected, the one the look-up raised for the missing archetype.
    ASSERT_EQ(capture.boxes.size(), 1u);
    EXPECT_EQ(capture.boxes[0].title, "Resource not found");
    // The object at index 1 appears in the message without a name, followed by the archetype key
    // it asked for.
    EXPECT_EQ(error, "levels/Haunted.json: objects[1]: unknown archetype \"Gone\"");
}

TEST_F(BadData, TheSameTypesReadFromAGoodLevel)
{
    // Loaded without initializing, so only reading the data is under test.
    space.load_level_uninitialized(resource::manager::get<space::Level>("GoodProbe"));
    const core::ObjectPtr probe = space.find_object("Probe");
    ASSERT_TRUE(probe);
    const TraitsProbe* component = probe->get<TraitsProbe>();
    ASSERT_NE(component, nullptr);
    // plum is the last value, 2.
    EXPECT_EQ(component->mFruit, ProbeFruit::plum);
    // Only the first entry was given, and the second keeps its 0.5 default because a fixed array
    // is read in place.
    EXPECT_EQ(component->mPair, (std::array<float, 2>{5.0f, 0.5f}));
}

} // namespace
