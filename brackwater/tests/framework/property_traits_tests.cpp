/*
 * Checks how PropertyTraits reads and writes each supported type as JSON: vectors, fixed arrays,
 * durations, reflective enumerations, key-table structs, Serializable structs, resource
 * references, tuples and sound lists. written runs to_json on a fresh JSON value, and read parses
 * text and runs from_json over a copy of a given starting value, so a test sees what a read keeps
 * as well as what it sets. message_of turns a runtime_error into its text. Resource reference
 * tests load the framework fixture manifest first, so keys can be looked up.
 */
#include "fixture_data.h"

#include "framework/property_traits.h"
#include "framework/random_sound.h"

#include <corvane/core/archetype.h>
#include <corvane/input/button.h>

#include <json/json.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using property::PropertyTraits;
using ArchetypeRef = resource::Interface<core::Archetype>;

// Malformed test JSON is reported as a failure, and whatever was parsed is still returned so the
// test goes on.
Json::Value parse(const std::string& text)
{
    Json::Value value;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors))
        ADD_FAILURE() << "bad test JSON " << text << ": " << errors;
    return value;
}

template <class T>
Json::Value written(const T& value)
{
    Json::Value json;
    PropertyTraits<T>::to_json(json, value);
    return json;
}

// Takes value by copy and reads over it, so a null or a missing key shows up as the starting value
// left in place.
template <class T>
T read(const std::string& json, T value)
{
    PropertyTraits<T>::from_json(parse(json), value);
    return value;
}

// Only std::runtime_error is caught, so a Json::LogicError passes through to the caller.
std::string message_of(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

TEST(VectorTraits, ReadsArraysObjectsAndNull)
{
    struct Case {
        const char* json;
        std::vector<float> expected;
    };
    // Every case reads over {1, 2}: null keeps it, while a number or a string empties it.
    const std::vector<float> before{1.0f, 2.0f};
    const Case cases[] = {
        {"null", {1.0f, 2.0f}},
        {"[3, 4, 5]", {3.0f, 4.0f, 5.0f}},
        {"[]", {}},
        // An object reads as the array of its values in key order.
        {R"({"b": 2, "a": 1})", {1.0f, 2.0f}},
        {"7", {}},
        {R"("text")", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(c.json, before), c.expected) << c.json;
}

TEST(VectorTraits, WritesOneEntryPerElementAndNothingWhenEmpty)
{
    // An empty vector writes null, not [].
    EXPECT_EQ(written(std::vector<float>{}), Json::Value());
    EXPECT_EQ(written(std::vector<float>{1.5f, 2.5f}), parse("[1.5, 2.5]"));
    // An emptied vector reads back as it was before, since its key stays null.
    EXPECT_EQ(read(Json::writeString(Json::StreamWriterBuilder(), written(std::vector<float>{})),
                   std::vector<float>{8.0f}),
              std::vector<float>{8.0f});
}

TEST(FixedArrayTraits, ReadsEntriesInPlaceAndNullEntriesKeepTheirElement)
{
    struct Case {
        const char* json;
        std::array<float, 3> expected;
    };
    const std::array<float, 3> before{1.0f, 2.0f, 3.0f};
    const Case cases[] = {
        {"null", {1.0f, 2.0f, 3.0f}},
        {"[7]", {7.0f, 2.0f, 3.0f}},
        {"[7, null, 9]", {7.0f, 2.0f, 9.0f}},
        {"[4, 5, 6]", {4.0f, 5.0f, 6.0f}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(c.json, before), c.expected) << c.json;
}

TEST(FixedArrayTraits, MoreEntriesThanTheSizeIsAClearError)
{
    const std::string message = message_of([] { read("[1, 2, 3, 4]", std::array<float, 3>{}); });
    EXPECT_EQ(message, "a fixed array of 3 entries was given 4");
}

TEST(FixedArrayTraits, AlwaysWritesEveryEntry)
{
    EXPECT_EQ(written(std::array<float, 3>{1.0f, 0.0f, 2.0f}), parse("[1.0, 0.0, 2.0]"));
}

TEST(DurationTraits, SecondsAsANumber)
{
    using Seconds = std::chrono::duration<float>;
    EXPECT_FLOAT_EQ(read("2.5", Seconds(1.0f)).count(), 2.5f);
    // null keeps the starting 1 second.
    EXPECT_FLOAT_EQ(read("null", Seconds(1.0f)).count(), 1.0f);
    EXPECT_EQ(written(Seconds(1.5f)), Json::Value(1.5f));
}

REFLECTIVE_ENUM(Fruit, apple, pear, plum);

TEST(EnumerationTraits, ValueAsAnIntegerAndOutOfRangeIsAClearError)
{
    // Read over apple, 2 gives plum.
    EXPECT_EQ(read("2", Fruit(Fruit::apple)), Fruit::plum);
    EXPECT_EQ(read("null", Fruit(Fruit::pear)), Fruit::pear);
    EXPECT_EQ(written(Fruit(Fruit::pear)), Json::Value(1u));
    // Only the end of the message is compared, and 3 is one past the last value.
    EXPECT_TRUE(message_of([] { read("3", Fruit()); }).ends_with("Fruit has no value 3 (it has 0 to 2)"));
    // A wrong JSON type is jsoncpp's own error.
    EXPECT_THROW(read(R"("pear")", Fruit()), Json::LogicError);
}

TEST(EnumerationTraits, ServeTheEnginesEnumerationsToo)
{
    EXPECT_EQ(read("12", Button()), Button::A);
    EXPECT_EQ(written(Button(Button::Y)), Json::Value(15u));
}

struct Step {
    float time_for = 0.0f;
    bool visible = true;
    PROPERTY_KEY_TABLE("TimeFor, Visible", time_for, visible);
};

TEST(KeyTableTraits, OneKeyPerFieldAndMissingKeysKeepTheirField)
{
    // Visible is absent from the object, so it keeps its default of true.
    const Step step = read(R"({"TimeFor": 3})", Step{});
    EXPECT_FLOAT_EQ(step.time_for, 3.0f);
    EXPECT_TRUE(step.visible);
    EXPECT_EQ(written(Step{2.0f, false}), parse(R"({"TimeFor": 2.0, "Visible": false})"));

    // As elements of a fixed array.
    const auto steps = read(R"([{"Visible": false}, null])", std::array<Step, 2>{});
    EXPECT_FALSE(steps[0].visible);
    EXPECT_TRUE(steps[1].visible);
    EXPECT_EQ(written(std::array<Step, 2>{}),
              parse(R"([{"TimeFor": 0.0, "Visible": true}, {"TimeFor": 0.0, "Visible": true}])"));
}

struct Point : property::Serializable {
    PROPERTY_DECLARE_SERIALIZABLE()
    float mX = 5.0f;
};
PROPERTY_REGISTER(Point)
{
    // Registered as mX but read and written under the key "X".
    property::add_property(Point::PROPERTIES, "mX", &Point::mX);
}

TEST(SerializableStructTraits, ElementsUseTheirPropertyList)
{
    // The vector grows to three entries even though two of them hold no values.
    const std::vector<Point> points = read(R"([{"X": 1}, {}, null])", std::vector<Point>{});
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FLOAT_EQ(points[0].mX, 1.0f);
    // A missing key or a null element keeps the default.
    EXPECT_FLOAT_EQ(points[1].mX, 5.0f);
    EXPECT_FLOAT_EQ(points[2].mX, 5.0f);
    EXPECT_EQ(written(points), parse(R"([{"X": 1.0}, {"X": 5.0}, {"X": 5.0}])"));
}

class ResourceReferenceTraits : public test::FixtureResources {};

TEST_F(ResourceReferenceTraits, ReadsKeysThroughTheLookUp)
{
    const ArchetypeRef crate = read(R"("Crate")", ArchetypeRef());
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->get_key(), "Crate");
    // null keeps the reference it was read over.
    EXPECT_EQ(read("null", crate), crate);
    // A key the manager does not know reads as an empty reference.
    EXPECT_FALSE(read(R"("Nothing")", crate));

    // A null entry and an unknown key both give an empty reference, yet each keeps its place in
    // the list.
    const std::vector<ArchetypeRef> list = read(R"(["Barrel", null, "Nothing"])", std::vector<ArchetypeRef>{});
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].key(), "Barrel");
    EXPECT_FALSE(list[1]);
    EXPECT_FALSE(list[2]);
}

TEST_F(ResourceReferenceTraits, WritesTheKeyAndReportsItSaved)
{
    EXPECT_EQ(written(ArchetypeRef()), Json::Value());
    // Writing an empty reference records nothing as saved.
    EXPECT_TRUE(resource::manager::detail::saved_resources().empty());

    const ArchetypeRef crate = resource::manager::get<core::Archetype>("Crate");
    // Writing a key also records the reference in saved_resources, with its type name and key.
    EXPECT_EQ(written(crate), Json::Value("Crate"));
    const auto& saved = resource::manager::detail::saved_resources();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].type_name, core::Archetype::TYPE.name());
    EXPECT_EQ(saved[0].key, "Crate");
}

TEST_F(ResourceReferenceTraits, ModelTextureColourTuplesAreObjectsKeyedByPosition)
{
    using Look = std::tuple<resource::Interface<Model>, resource::Interface<Texture2D>, math::Color>;
    // Tuple entries are keyed by their position as text. "1" is absent, so the texture stays
    // empty.
    const Look look = read(R"({"0": "Cube", "2": [0, 0.5, 1, 1]})", Look{});
    EXPECT_EQ(std::get<0>(look).key(), "Cube");
    EXPECT_FALSE(std::get<1>(look));
    EXPECT_FLOAT_EQ(std::get<2>(look).g, 0.5f);
    EXPECT_EQ(written(look), parse(R"({"0": "Cube", "1": null, "2": [0.0, 0.5, 1.0, 1.0]})"));

    const auto looks = read(R"([{"1": "White"}])", std::array<Look, 2>{});
    EXPECT_EQ(std::get<1>(looks[0]).key(), "White");
    // The second Look was never given data, so it writes null references and a default colour of
    // all ones.
    EXPECT_EQ(written(looks)[1], parse(R"({"0": null, "1": null, "2": [1.0, 1.0, 1.0, 1.0]})"));
}

TEST_F(ResourceReferenceTraits, SoundListsKeepTheListBesideTheSharedSettings)
{
    audio::SoundList list;
    list.pitch = 2.0f;
    // Starts with pitch 2 so that the read can show a missing setting being left alone.
    list = read(R"({"Sounds": ["Blip", null], "Volume": 0.5})", list);
    ASSERT_EQ(list.sounds.size(), 2u);
    EXPECT_EQ(list.sounds[0].key(), "Blip");
    EXPECT_FALSE(list.sounds[1]);
    EXPECT_FLOAT_EQ(list.volume, 0.5f);
    EXPECT_FLOAT_EQ(list.pitch, 2.0f) << "a missing setting is kept";
    // null keeps the whole list, including both sounds.
    EXPECT_EQ(read("null", list).sounds.size(), 2u);

    const Json::Value json = written(list);
    EXPECT_EQ(json["Sounds"], parse(R"(["Blip", null])"));
    EXPECT_FLOAT_EQ(json["Volume"].asFloat(), 0.5f);
    EXPECT_FLOAT_EQ(json["Pitch"].asFloat(), 2.0f);

    // Over a fixed array, as the squirrels' chatter.
    using Pair = audio::SoundsData<std::array<resource::Interface<audio::Sound>, 2>>;
    const Pair pair = read(R"({"Sounds": [null, "Chirp"]})", Pair{});
    EXPECT_EQ(pair.sounds[1].key(), "Chirp");
    EXPECT_EQ(written(pair)["Sounds"], parse(R"([null, "Chirp"])"));
}

} // namespace
