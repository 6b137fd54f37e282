/*
 * Tests how a space builds objects from levels, JSON descriptions and archetypes. It covers
 * creation before start-up, spawning during a frame, lookup by name and tag, archetype merging,
 * and the bounds on object count, nesting depth and tree size. It also checks the wording of data
 * errors, which name the file, the path to the object and, for archetype content, the level object
 * that placed it. Helper components act on the space from initialize or update, and error_of turns
 * a thrown runtime_error into its message. The shared calls() log records component steps, and the
 * data comes from the space fixtures' manifest.
 */
#include "fixture.h"

#include <corvane/property/traits.h>

#include <json/reader.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using test::calls;

// Logs how many objects its space holds when it is initialised.
class Census : public core::Component {
public:
    RTTI_DECLARE_TYPE(Census)
    void initialize() override { calls().push_back("census:" + std::to_string(space().objects().size())); }
};
RTTI_DEFINE_TYPE(Census, core::Component);

// Spawns an archetype from its update and logs what it got back.
class Spawner : public core::Component {
public:
    RTTI_DECLARE_TYPE(Spawner)
    static inline resource::Interface<core::Archetype> what;
    void update() override
    {
        // spawned keeps the first result, so each Spawner spawns once however many frames run.
        if (spawned)
            return;
        // {1, 2, 3} becomes the spawn's position; the archetype's other transform parts, such as
        // its scale, stay as they are.
        spawned = space().add_object_from_archetype(what, {1, 2, 3});
        calls().push_back(std::string("spawned initialised=") + (spawned->is_initialized() ? "yes" : "no"));
    }
    core::ObjectPtr spawned;
};
RTTI_DEFINE_TYPE(Spawner, core::Component);

// What making something refuses, or "no error".
std::string error_of(const std::function<void()>& make)
{
    try {
        // Only std::runtime_error is turned into its message; any other exception reaches the
        // test.
        make();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

// Refuses a negative "Value" only as it starts.
class Picky : public test::Recorder {
public:
    RTTI_DECLARE_TYPE(Picky)
    void initialize() override
    {
        // data_refusal is given the property key and the end of the message; the tests below show
        // the message it builds, prefixed with the file and object that gave that key.
        if (mValue < 0)
            throw std::runtime_error(data_refusal("Value", " / \"Value\": is negative"));
    }
};
RTTI_DEFINE_TYPE(Picky, test::Recorder);

// Spawns one of its own kind every frame: the objects double each frame.
class Rabbit : public core::Component {
public:
    RTTI_DECLARE_TYPE(Rabbit)
    void update() override
    {
        // Each rabbit spawns one more per update, and a spawn updates only from the next frame, so
        // n rabbits become 2n per frame.
        space().add_object_from_archetype(resource::Interface<core::Archetype>(
            static_cast<core::Archetype*>(resource::manager::detail::lookup(core::Archetype::TYPE, "Rabbit"))));
    }
};
RTTI_DEFINE_TYPE(Rabbit, core::Component);

Json::Value parse(const std::string& text)
{
    Json::Value value;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    // A failed parse is recorded with the reader's errors, and the value read so far is still
    // returned so the test goes on.
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << errors;
    return value;
}

using SpaceTest = test::SpaceTest;

TEST_F(SpaceTest, ALevelCreatesEveryObjectThenInitialisesThemInOrder)
{
    // An uninitialised load creates all three objects, A, B and a second A, and starts none of
    // them.
    space.load_level_uninitialized(level("Start"));
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(space.current_level(), level("Start"));
    // B's Needy gets the Recorder it requires, placed (and initialised) before it.
    space.initialize(game);
    EXPECT_EQ(calls(), (std::vector<std::string>{"census:3", "A.Recorder:initialize", "B.Recorder:initialize",
                                                  "B.Needy:initialize", "A.Recorder:initialize"}));
}

TEST_F(SpaceTest, ASpawnMidFrameIsInitialisedAtOnceAndUpdatesFromTheNextFrame)
{
    // Walker holds a child, feet; all three of their components log during the spawn inside the
    // first frame, before Spawner logs its result.
    Spawner::what = archetype("Walker");
    core::GameObject& host = space.add_object("host");
    host.add<Spawner>();
    host.initialize();

    game.run_frame();
    EXPECT_EQ(calls(), (std::vector<std::string>{"Walker.walk:initialize", "Walker.Needy:initialize",
                                                  "feet.feet:initialize", "spawned initialised=yes"}));
    const core::ObjectPtr walker = host.get<Spawner>()->spawned;
    ASSERT_TRUE(walker);
    EXPECT_EQ(walker->transform().position, glm::vec3(1, 2, 3));
    // Scale 2 comes from the Walker archetype, which the given position leaves untouched.
    EXPECT_EQ(walker->transform().scale, glm::vec3(2, 2, 2));
    ASSERT_EQ(walker->children().size(), 1u);
    EXPECT_TRUE(walker->children()[0]->is_initialized());

    calls().clear();
    game.run_frame();
    // Spawner has spawned already, so the second frame holds only the spawn's own updates.
    EXPECT_EQ(calls(), (std::vector<std::string>{"Walker.walk:update", "Walker.Needy:update", "feet.feet:update"}));
}

TEST_F(SpaceTest, UninitialisedSpawnsWaitForTheirInitialize)
{
    const core::ObjectPtr walker = space.add_uninitialized_object_from_archetype(archetype("Walker"), {0, 5, 0});
    ASSERT_TRUE(walker);
    EXPECT_FALSE(walker->is_initialized());
    EXPECT_TRUE(calls().empty());
    walker->initialize();
    // These are the same three components as a Walker spawned in a frame: two on Walker and one on
    // feet.
    EXPECT_EQ(calls().size(), 3u);
    EXPECT_FALSE(space.add_object_from_archetype(nullptr)) << "a null archetype spawns nothing";
}

TEST_F(SpaceTest, FindGivesTheFirstLiveMatchInCreationOrder)
{
    space.load_level_uninitialized(level("Start"));
    const auto& objects = space.objects();
    // find_object returns the first match in creation order, and an empty pointer when nothing
    // matches.
    EXPECT_EQ(space.find_object("A").get(), objects[0].get());
    EXPECT_FALSE(space.find_object("missing"));

    // Tag 1 is carried by the first and third objects, in that order; find_all also accepts a name
    // as a string_view.
    const std::vector<core::ObjectPtr> tagged = space.find_all(1);
    ASSERT_EQ(tagged.size(), 2u);
    EXPECT_EQ(tagged[0].get(), objects[0].get());
    EXPECT_EQ(tagged[1].get(), objects[2].get());
    EXPECT_EQ(space.find_all(std::string_view("A")).size(), 2u);
    EXPECT_TRUE(space.find_all(99).empty());

    // An object on its way out is no longer found; the next one is.
    space.destroy_object(space.find_object("A"));
    // The first A stays in the list until it is flushed, yet find_object skips it and finds the
    // third object.
    EXPECT_EQ(space.find_object("A").get(), objects[2].get());
    EXPECT_EQ(space.find_all(1).size(), 1u);
}

TEST_F(SpaceTest, AnObjectStartsFromItsArchetypeAndOverridesIt)
{
    const Json::Value description = parse(R"({
        "archetype": "Walker", "name": "W", "tag": 5,
        "transform": {"position": [1, 0, 0]},
        "components": [{"type": "Recorder", "properties": {"Value": 9}}, {"type": "DerivedRecorder"}],
        "children": [{"name": "hat"}]
    })");
    // This context string starts every error message about the description.
    core::GameObject& object = space.add_object_from_json(description, "levels/test.json: objects[0]");
    EXPECT_EQ(object.name(), "W");
    EXPECT_EQ(object.tag(), 5);
    EXPECT_EQ(object.transform().position, glm::vec3(1, 0, 0));
    EXPECT_EQ(object.transform().scale, glm::vec3(2, 2, 2)) << "transform parts not given stay the archetype's";

    std::vector<std::string> types;
    for (const auto& component : object.components())
        types.emplace_back(component->type().name());
    // The archetype's components keep their order, with the level's Recorder merged into the
    // archetype's own; a type that only the level names is appended.
    EXPECT_EQ(types, (std::vector<std::string>{"Recorder", "Needy", "DerivedRecorder"}));
    const auto* recorder = object.get<test::Recorder>();
    EXPECT_EQ(recorder->mLabel, "walk") << "properties merge key by key";
    EXPECT_EQ(recorder->mValue, 9);
    EXPECT_EQ(recorder->mSpeed, 3.0f);

    // The archetype's child comes first, then the children that the description adds.
    ASSERT_EQ(object.children().size(), 2u);
    EXPECT_EQ(object.children()[0]->name(), "feet");
    EXPECT_EQ(object.children()[1]->name(), "hat");
    EXPECT_FALSE(object.is_initialized());
}

TEST_F(SpaceTest, AnUnnamedArchetypeObjectTakesTheArchetypeKey)
{
    // With no name given, the object is named after the archetype key.
    EXPECT_EQ(space.add_object_from_archetype(archetype("Pair"))->name(), "Pair");
    space.load_level_uninitialized(level("Spawning"));
    // names() lists children as well as top-level objects, and W2 is P1's child.
    EXPECT_EQ(names(), (std::vector<std::string>{"Walker", "feet", "P1", "W2", "feet"}));
    EXPECT_EQ(space.find_object("W2")->parent(), space.find_object("P1").get());
}

// Spawns reuse the first spawn's resolved description until an archetype is loaded anew.
TEST_F(SpaceTest, ASpawnAfterANestedArchetypeIsReloadedBuildsTheNewContent)
{
    const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) /
                                       ("corvane_spawn_reload_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "archetypes");
    // The temporary stream flushes and closes at the end of the statement, so the file is complete
    // before it is read.
    const auto write = [&](const char* file, const char* text) { std::ofstream(root / file) << text; };
    write("manifest.json", R"({"archetypes": {"Outer": "archetypes/outer.json", "Inner": "archetypes/inner.json"}})");
    write("archetypes/outer.json", R"({"children": [{"archetype": "Inner"}]})");
    write("archetypes/inner.json", R"({"name": "inner", "tag": 1})");
    // Loaded on top of the fixture manifest; TearDown clears it along with everything else.
    resource::manager::load_manifest(root);

    const auto child_tag = [&] { return space.add_object_from_archetype(archetype("Outer"))->children().at(0)->tag(); };
    EXPECT_EQ(child_tag(), 1);
    // A second spawn of Outer reuses the resolved description and still reads tag 1.
    EXPECT_EQ(child_tag(), 1);
    write("archetypes/inner.json", R"({"name": "inner", "tag": 2})");
    // Once Inner is rewritten and reloaded, Outer's next spawn resolves Inner again and gets tag
    // 2.
    archetype("Inner")->reload();
    EXPECT_EQ(child_tag(), 2);
    std::filesystem::remove_all(root);
}

TEST_F(SpaceTest, AnObjectMayHoldAChildOfItsOwnArchetype)
{
    // Only an archetype that holds itself recurses; a level object may nest copies.
    const Json::Value description = parse(R"({"archetype": "Walker", "children": [{"archetype": "Walker"}]})");
    core::GameObject& object = space.add_object_from_json(description, "levels/test.json: objects[0]");
    ASSERT_EQ(object.children().size(), 2u);
    EXPECT_EQ(object.children()[0]->name(), "feet");
    EXPECT_EQ(object.children()[1]->name(), "Walker");
    EXPECT_EQ(object.children()[1]->children().size(), 1u);
}

// Objects that multiply over frames, each spawn in a frame of its own, stop at the bound on the
// objects of a space, named by the archetype that multiplied.
TEST_F(SpaceTest, ASpaceHoldsAtMostTwentyThousandObjects)
{
    // Starts with one Ground and one Rabbit. The rabbits double each frame and number 16384 after
    // frame 14, so frame 15 spawns until the space holds 20000 objects (Ground and 19999 rabbits),
    // and the next spawn throws.
    space.add_object("Ground").initialize();
    space.add_object_from_archetype(archetype("Rabbit"));
    std::string error = "no error";
    // Stops at the first error, within 16 frames.
    for (int frame = 0; frame < 16 && error == "no error"; ++frame)
        error = error_of([&] { game.run_frame(); });
    EXPECT_EQ(error, R"(archetypes/rabbit.json "Rabbit": archetype "Rabbit" multiplied to 19999 of the 20000 )"
                     R"(objects that space "Main" holds at most)");
    EXPECT_EQ(space.objects().size(), 20000u);
}

TEST_F(SpaceTest, ObjectsNestedTooDeepAreRefused)
{
    Json::Value description(Json::objectValue);
    // Each pass wraps the description in a new parent, so the tree ends 151 objects deep, well
    // past the limit of 100.
    for (int depth = 0; depth < 150; ++depth) {
        Json::Value parent(Json::objectValue);
        parent["children"].append(description);
        description = parent;
    }
    try {
        space.add_object_from_json(description, "levels/deep.json: objects[0]");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        // The message starts with the path down through the children to where the depth ran out.
        EXPECT_EQ(message.rfind("levels/deep.json: objects[0] / children[0] / children[0]", 0), 0u) << message;
        EXPECT_TRUE(message.ends_with(": objects nest more than 100 deep")) << message;
    }
}

// Five archetypes, each holding ten of the next, make 11111 objects; a tree (from a level, a
// spawn or written out in full) of more than 10000 is refused, naming the archetypes that led
// past the limit.
TEST_F(SpaceTest, TreesOfMoreThanTenThousandObjectsAreRefused)
{
    const std::string fanned =
        "archetypes/fan2.json \"Fan2\": one tree holds more than 10000 objects, through archetypes Fan1 -> Fan2";
    const Json::Value fan = parse(R"({"archetype": "Fan1"})");
    // Placed or spawned, the error is the same: named in Fan2's file and reached through the chain
    // Fan1 -> Fan2.
    EXPECT_EQ(error_of([&] { space.add_object_from_json(fan, "levels/X.json: objects[2]"); }), fanned);
    EXPECT_EQ(error_of([&] { space.add_uninitialized_object_from_archetype(archetype("Fan1")); }), fanned);

    Json::Value plain(Json::objectValue);
    // One parent and 9999 children make exactly 10000 objects, which is allowed; one more child is
    // the 10001st, refused at children[9999].
    for (int child = 0; child < 9999; ++child)
        plain["children"].append(Json::Value(Json::objectValue));
    EXPECT_EQ(error_of([&] { space.add_object_from_json(plain, "levels/X.json: objects[2]"); }), "no error");
    plain["children"].append(Json::Value(Json::objectValue));
    EXPECT_EQ(error_of([&] { space.add_object_from_json(plain, "levels/X.json: objects[2]"); }),
              "levels/X.json: objects[2] / children[9999]: one tree holds more than 10000 objects");
}

TEST_F(SpaceTest, BadDataNamesTheFileAndTheKey)
{
    struct Case {
        const char* description;
        const char* message; // the whole message, or its start when it ends in "..."
    };
    // Each case is placed under the context levels/X.json: objects[2] and must throw. The message
    // shows where the bad value came from: the level itself, or an archetype file followed by the
    // level object that placed it.
    const Case cases[] = {
        {R"({"name": "Bomb", "components": [{"type": "Bom"}]})",
         R"(levels/X.json: objects[2] "Bomb": unknown component type "Bom")"},
        {R"({"name": "Bomb", "components": [{"type": "Uncreatable"}]})",
         R"(levels/X.json: objects[2] "Bomb": component type "Uncreatable" cannot be created from data)"},
        {R"({"name": "Bomb", "components": [{"type": "Level"}]})",
         R"(levels/X.json: objects[2] "Bomb": "Level" is not a component type)"},
        {R"({"name": "Bomb", "components": [{"type": "NeedsUncreatable"}]})",
         R"(levels/X.json: objects[2] "Bomb": required component "Uncreatable" of "NeedsUncreatable" cannot be created)"},
        {R"({"name": "Bomb", "components": [{"type": "Recorder", "properties": {"Label": "x", "Offset": [1, 2]}}]})",
         R"(levels/X.json: objects[2] "Bomb" / components "Recorder" / "Offset": expected an array of 3 numbers, found 2)"},
        {R"({"name": "Bomb", "components": [{"type": "Recorder", "properties": {"Value": [1]}}]})",
         R"(levels/X.json: objects[2] "Bomb" / components "Recorder" / "Value": ...)"},
        {R"({"name": "Bomb", "components": [{"type": "Recorder", "properties": {"Speed": 1e39}}]})",
         R"(levels/X.json: objects[2] "Bomb" / components "Recorder" / "Speed": )"
         R"(number 1e+39 is out of range -3.4028235e+38 to 3.4028235e+38)"},
        {R"({"name": "Bomb", "components": [{"type": "Recorder", "properties": 3}]})",
         R"(levels/X.json: objects[2] "Bomb" / components "Recorder": "properties" is not an object)"},
        {R"({"name": "Bomb", "components": [{"properties": {}}]})",
         R"(levels/X.json: objects[2] "Bomb" / components[0]: "type" is missing or not a string)"},
        {R"({"name": "Bomb", "transform": {"position": "here"}})",
         R"(levels/X.json: objects[2] "Bomb" / transform / "position": expected an array of 3 numbers, found a string)"},
        // A value an archetype gives is named in the archetype's file, with the object it was
        // placed as; one the level gives, in the level.
        {R"({"archetype": "Runaway"})",
         R"(archetypes/runaway.json "Runaway" / components "Recorder" / "Speed": number 1e+39 is out of range )"
         R"(-3.4028235e+38 to 3.4028235e+38 (placed by levels/X.json: objects[2] "Runaway"))"},
        {R"({"name": "Bomb", "archetype": "Walker", "components": [{"type": "Recorder", "properties": {"Speed": 1e39}}]})",
         R"(levels/X.json: objects[2] "Bomb" / components "Recorder" / "Speed": )"
         R"(number 1e+39 is out of range -3.4028235e+38 to 3.4028235e+38)"},
        {R"({"name": "Bomb", "archetype": "Walker", "components": [{"type": "DerivedRecorder", "properties": {"Speed": "big"}}]})",
         R"(levels/X.json: objects[2] "Bomb" / components "DerivedRecorder" / "Speed": expected a number, found a string)"},
        {R"({"name": "Bomb", "archetype": "Sprinter"})",
         R"(archetypes/runaway.json "Runaway" / components "Recorder" / "Speed": number 1e+39 is out of range )"
         R"(-3.4028235e+38 to 3.4028235e+38 (placed by levels/X.json: objects[2] "Bomb"))"},
        {R"({"archetype": "Stray"})",
         R"(archetypes/stray.json "Stray" / children[0] "leg" / components "Recorder" / "Offset": )"
         R"(expected an array of 3 numbers, found 2 (placed by levels/X.json: objects[2] "Stray" / children[0] "leg"))"},
        {R"({"archetype": "Adrift"})",
         R"(archetypes/adrift.json "Adrift" / transform / "position"[1]: number 1e+39 is out of range )"
         R"(-3.4028235e+38 to 3.4028235e+38 (placed by levels/X.json: objects[2] "Adrift"))"},
        // A component type an archetype gives, and a requirement of one, is named there too.
        {R"({"archetype": "Typo"})",
         R"(archetypes/typo.json "Typo": unknown component type "Recordr" (placed by levels/X.json: objects[2] "Typo"))"},
        {R"({"archetype": "Strict"})",
         R"(archetypes/strict.json "Strict": required component "Uncreatable" of "NeedsUncreatable" cannot be )"
         R"(created (placed by levels/X.json: objects[2] "Strict"))"},
        // A level's child beside an archetype's is named by its place in the level.
        {R"({"archetype": "Walker", "children": [{"name": "tail", "transform": {"position": [0, 0, "x"]}}]})",
         R"(levels/X.json: objects[2] "Walker" / children[0] "tail" / transform / "position"[2]: )"
         R"(expected a number, found a string)"},
        {R"({"archetype": "Walker", "transform": {"position": "here"}})",
         R"(levels/X.json: objects[2] "Walker" / transform / "position": expected an array of 3 numbers, found a string)"},
        {R"({"name": "Bomb", "tag": "two"})", R"(levels/X.json: objects[2] "Bomb": "tag" is not an integer)"},
        {R"({"name": "Bomb", "compnents": []})", R"(levels/X.json: objects[2] "Bomb": unknown key "compnents")"},
        // Names are shown escaped, so that a NUL byte cannot cut the message short.
        {R"({"name": "Bo\u0000mb", "components": [{"type": "Bom\n"}]})",
         R"(levels/X.json: objects[2] "Bo\u0000mb": unknown component type "Bom\u000a")"},
        {R"({"name": "Bomb", "children": [{"name": "fuse", "components": [{"type": "Bom"}]}]})",
         R"(levels/X.json: objects[2] "Bomb" / children[0] "fuse": unknown component type "Bom")"},
        {R"({"archetype": "Nope"})", R"(levels/X.json: objects[2]: unknown archetype "Nope")"},
        {R"({"archetype": "Gone"})", R"(levels/X.json: objects[2]: archetype "Gone": file archetypes/gone.json not found)"},
        {R"({"archetype": "Broken"})", R"(archetypes/broken.json: malformed JSON: ...)"},
        {R"({"archetype": "Loop"})", R"(archetypes/loop.json "Loop": archetype "Loop" includes itself: Loop -> Loop)"},
        {R"({"archetype": "Rec"})",
         R"(archetypes/rec.json "Rec" / children[0]: archetype "Rec" includes itself: Rec -> Rec)"},
        {R"({"name": "Court", "children": [{"archetype": "Pong"}]})",
         R"(archetypes/ping.json "Ping" / children[0] "racket" / children[0]: )"
         R"(archetype "Pong" includes itself: Pong -> Ping -> Pong)"},
        {R"([1, 2])", R"(levels/X.json: objects[2]: an object description is a JSON object)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // Counts the objects before the case, so that any the case leaves behind can be checked.
        const std::size_t before = space.objects().size();
        try {
            space.add_object_from_json(parse(c.description), "levels/X.json: objects[2]");
            ADD_FAILURE() << "expected an error";
        } catch (const std::runtime_error& error) {
            const std::string expected = c.message;
            const std::string actual = error.what();
            // A message ending in "..." is checked only on what comes before the dots, leaving the
            // rest, such as a parser's wording, unchecked.
            if (expected.ends_with("..."))
                EXPECT_EQ(actual.substr(0, expected.size() - 3), expected.substr(0, expected.size() - 3)) << actual;
            else
                EXPECT_EQ(actual, expected);
        }
        // A half-built object never runs and leaves with the frame.
        for (std::size_t i = before; i < space.objects().size(); ++i)
            EXPECT_TRUE(space.objects()[i]->is_destroying());
        // Removes the destroyed leftovers, so each case starts from the same objects.
        space.flush_destroyed();
    }
}

// An archetype is named by what its file holds, or by its key, whether a level places it or it
// is spawned; the level object that placed it follows.
TEST_F(SpaceTest, AnArchetypeIsNamedAlikePlacedAndSpawned)
{
    struct Case {
        const char* key;
        const char* message; // spawned; placed, it is followed by the level object
        const char* placed_as;
    };
    const Case cases[] = {
        // Inherits Walker, which names it "Walker"; its own file gives no name.
        {"Jogger", R"(archetypes/jogger.json "Jogger" / components "Recorder" / "Speed": expected a number, found a string)",
         "Walker"},
        {"Typo", R"(archetypes/typo.json "Typo": unknown component type "Recordr")", "Typo"},
        {"Strict",
         R"(archetypes/strict.json "Strict": required component "Uncreatable" of "NeedsUncreatable" cannot be created)",
         "Strict"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Json::Value placed(Json::objectValue);
        placed["archetype"] = c.key;
        // Placed, the message gains the level location and the name the object took; spawned, it
        // is the archetype part alone.
        EXPECT_EQ(error_of([&] { space.add_object_from_json(placed, "levels/X.json: objects[2]"); }),
                  std::string(c.message) + " (placed by levels/X.json: objects[2] \"" + c.placed_as + "\")");
        EXPECT_EQ(error_of([&] { space.add_object_from_archetype(archetype(c.key)); }), c.message);
        space.flush_destroyed();
    }
}

// A component that refuses its data as it starts names the file that gave the key from what
// its object kept of the data, which no longer holds the description it was built from.
TEST_F(SpaceTest, RefusalsAsComponentsStartNameTheFileThatGaveTheKey)
{
    const std::string told = R"( / components "Picky" / "Value": is negative)";
    struct Case {
        const char* description; // placed by the level; null: spawned
        std::string message;
    };
    // Fussy's archetype gives a negative Value, so the refusal names Fussy's file unless the level
    // sets Value itself, as in the third case; a level that sets only Label leaves the blame with
    // the archetype.
    const Case cases[] = {
        {R"({"archetype": "Fussy"})",
         R"(archetypes/fussy.json "Fussy")" + told + R"( (placed by levels/X.json: objects[2] "Fussy"))"},
        {R"({"archetype": "Fussy", "components": [{"type": "Picky", "properties": {"Label": "x"}}]})",
         R"(archetypes/fussy.json "Fussy")" + told + R"( (placed by levels/X.json: objects[2] "Fussy"))"},
        {R"({"archetype": "Fussy", "components": [{"type": "Picky", "properties": {"Value": -2}}]})",
         R"(levels/X.json: objects[2] "Fussy")" + told},
        {R"({"name": "Plain", "components": [{"type": "Picky", "properties": {"Value": -2}}]})",
         R"(levels/X.json: objects[2] "Plain")" + told},
        {nullptr, R"(archetypes/fussy.json "Fussy")" + told},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description ? c.description : "spawned");
        // The object is built uninitialised, so the refusal only comes from the initialize call
        // below.
        core::GameObject& object =
            c.description ? space.add_object_from_json(parse(c.description), "levels/X.json: objects[2]")
                          : *space.add_uninitialized_object_from_archetype(archetype("Fussy"));
        // Any archetype read anew drops what spawning had resolved.
        archetype("Walker")->reload();
        try {
            object.initialize();
            ADD_FAILURE() << "expected an error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), c.message);
        }
        // Destroys and flushes the refused object, so the next case starts from the same objects.
        object.destroy();
        space.flush_destroyed();
    }
}

TEST_F(SpaceTest, BadLevelFilesNameTheFile)
{
    EXPECT_THROW(
        {
            try {
                // level() reads the file itself, so the malformed file fails here, before any
                // space call.
                level("Malformed");
            } catch (const std::runtime_error& error) {
                // Compares the first 35 characters without regard to case, so the parser's text
                // after them does not matter.
                EXPECT_STRCASEEQ(std::string(error.what()).substr(0, 35).c_str(), "levels/malformed.json: malformed JS");
                // Rethrows so that EXPECT_THROW sees the runtime_error.
                throw;
            }
        },
        std::runtime_error);
    try {
        space.load_level_uninitialized(level("WrongType"));
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        // The message names the second object, objects[1], and the property key whose value has
        // the wrong type.
        EXPECT_EQ(std::string(error.what()),
                  R"(levels/wrong_type.json: objects[1] "Bomb" / components "Recorder" / "Value": )"
                  "expected a number, found a string");
    }
}

} // namespace
