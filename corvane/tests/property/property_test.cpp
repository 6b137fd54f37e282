/*
 * Exercises the run-time type registry, property lists and JSON traits, then inspector rows drawn
 * in a headless ImGui frame. Types are found by exact name and know their bases, and a type's
 * creator builds objects with zeroed members. Property lists map each member to a key by dropping
 * one leading m, read and write JSON with base-class keys flattened beside their own, and leave
 * members alone when keys are missing. PropertyTraits convert engine types to JSON and back,
 * refusing values the target cannot hold without changing it. Gauge's inspector writes what it
 * received into the shared last_gauge_row, which the inspector test reads back.
 */
#include "../support/headless_inspector.h"
#include "../support/recorder.h"

#include <corvane/property/traits.h>

#include <imgui.h>
#include <json/reader.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace {

using test::Recorder;

// Registers its property before its list object's own definition, as static
// initialisation across files may order them.
struct Early : property::Serializable {
    PROPERTY_DECLARE_SERIALIZABLE()
    int mFirst = 1;
    int mSecond = 2;
};
// The unary plus turns the captureless lambda into a plain function pointer. The test
// RegistrationsBeforeTheListObjectAreKeptInOrder expects this entry at index 0 and mSecond at
// index 1, so any entry added before the list's own definition must be kept, and kept ahead of
// later ones.
const property::RegisterProperty early_registration{
    +[] { property::add_property(Early::PROPERTIES, "mFirst", &Early::mFirst); }};
PROPERTY_REGISTER(Early)
{
    property::add_property(Early::PROPERTIES, "mSecond", &Early::mSecond);
}

// A class with a program base: the base's keys are written flat beside its own.
struct Base : property::Serializable {
    PROPERTY_DECLARE_SERIALIZABLE()
    float mSpeed = 0.0f;
};
// Derived declares its own list, and Base's entries reach it only through add_base_class.
struct Derived : Base {
    PROPERTY_DECLARE_SERIALIZABLE()
    std::string minOffset;
};
PROPERTY_REGISTER(Base)
{
    property::add_property(Base::PROPERTIES, "mSpeed", &Base::mSpeed);
}
PROPERTY_REGISTER(Derived)
{
    // The name "Base" never shows up as a key: WritingAndReadingBack expects only "Speed" and
    // "inOffset" at the top level.
    property::add_base_class<Derived, Base>(Derived::PROPERTIES, "Base");
    // The key becomes "inOffset", not "Offset": exactly one leading m is dropped, whatever follows
    // it.
    property::add_property(Derived::PROPERTIES, "minOffset", &Derived::minOffset);
}

// A row whose inspector also sees its whole object: it notes what it was given and reports a
// change when the object's reading is high.
struct Gauge : property::Serializable {
    PROPERTY_DECLARE_SERIALIZABLE()
    bool mEnabled = false;
    // Not registered, so it is neither written nor read; the JSON round trip in the
    // owner-inspector test compares equal without it.
    float reading = 0.0f; // run-time state, shown by the "Enabled" row
};
// Everything Gauge's inspector was last handed. The pointers let the test check that it got the
// member and object themselves, compared by address.
struct GaugeRow {
    const bool* value = nullptr;
    std::string label;
    const Gauge* owner = nullptr;
};
// Shared by every call of the inspector below. The test clears it first, so values left by an
// earlier draw cannot pass for new ones.
GaugeRow last_gauge_row;
PROPERTY_REGISTER(Gauge)
{
    // The lambda's return value becomes to_gui's result. With reading 0 it returns false; with
    // reading 2.0 it returns true, because 2.0 > 1.0.
    property::add_property_with_owner_inspector(Gauge::PROPERTIES, "mEnabled", &Gauge::mEnabled,
                                                [](bool& enabled, const char* label, Gauge& owner) {
                                                    last_gauge_row = {&enabled, label, &owner};
                                                    return owner.reading > 1.0f;
                                                });
}

TEST(TypeTest, RecordsAreFoundByExactNameAndKnowTheirBases)
{
    EXPECT_EQ(rtti::Type::find("Recorder"), &Recorder::TYPE);
    // Lookup is by exact string, so a lower-case "recorder" matches no type.
    EXPECT_EQ(rtti::Type::find("recorder"), nullptr) << "names are never case-folded";
    EXPECT_EQ(rtti::Type::find("Component"), &core::Component::TYPE);
    EXPECT_TRUE(test::DerivedRecorder::TYPE.is_derived_from(Recorder::TYPE));
    // is_derived_from follows the whole base chain, DerivedRecorder to Recorder to Component, and
    // never the reverse direction.
    EXPECT_TRUE(test::DerivedRecorder::TYPE.is_derived_from(core::Component::TYPE));
    EXPECT_FALSE(Recorder::TYPE.is_derived_from(test::DerivedRecorder::TYPE));
    EXPECT_EQ(Recorder::TYPE.info(), typeid(Recorder));
    EXPECT_EQ(test::Uncreatable::TYPE.creator(), nullptr);
    EXPECT_EQ(core::Component::TYPE.creator(), nullptr);
}

TEST(TypeTest, CreatorsZeroMembersWithoutInitialisers)
{
    struct Plain : rtti::Base {
        const rtti::Type& type() const override { return Recorder::TYPE; }
        int untouched;
        float alsoUntouched;
        int given = 7;
    };
    alignas(Plain) unsigned char memory[sizeof(Plain)];
    // Filling the buffer with 0xAB means any member the creator failed to zero would read back
    // non-zero.
    std::memset(memory, 0xAB, sizeof(memory));
    rtti::TCreator<Plain> creator;
    // construct builds the object in place in the given memory. Members without initialisers come
    // out zero, and given still takes its own initialiser of 7.
    auto* plain = static_cast<Plain*>(creator.construct(memory));
    EXPECT_EQ(plain->untouched, 0);
    EXPECT_EQ(plain->alsoUntouched, 0.0f);
    EXPECT_EQ(plain->given, 7);
    // The object lives in a local buffer, so only its destructor is run; nothing is freed.
    plain->~Plain();
    EXPECT_EQ(creator.construct(nullptr), nullptr);

    // create() allocates a fresh object, and Recorder's own member initialiser puts 1.5 in mSpeed.
    const std::unique_ptr<rtti::Base> created = Recorder::TYPE.creator()->create();
    EXPECT_EQ(&created->type(), &Recorder::TYPE);
    EXPECT_EQ(static_cast<Recorder&>(*created).mSpeed, 1.5f);
}

TEST(TypeTest, TypeidNamesAreMadeReadable)
{
    EXPECT_EQ(rtti::tidy_typeid_name(typeid(test::Recorder).name()), "test::Recorder");
    EXPECT_EQ(rtti::tidy_typeid_name(typeid(std::vector<int>).name()), "std::vector<int, std::allocator<int> >");
    // A string that is not a mangled name comes back unchanged.
    EXPECT_EQ(rtti::tidy_typeid_name("not mangled"), "not mangled");
}

TEST(PropertyVectorTest, RegistrationsBeforeTheListObjectAreKeptInOrder)
{
    ASSERT_EQ(Early::PROPERTIES.size(), 2u);
    EXPECT_STREQ((*Early::PROPERTIES.entries())[0]->name(), "First");
    EXPECT_STREQ((*Early::PROPERTIES.entries())[1]->name(), "Second");
}

TEST(PropertyVectorTest, KeysDropOneLeadingM)
{
    const std::pair<const char*, const char*> cases[] = {
        {"mTime", "Time"}, {"minOffset", "inOffset"}, {"maxOffset", "axOffset"}, {"time_for_round", "time_for_round"},
        {"TESTING", "TESTING"}, {"mmDouble", "mDouble"}, {"m", ""},
    };
    for (const auto& [member, key] : cases)
        EXPECT_STREQ(property::key_of(member), key) << member;
}

TEST(PropertyVectorTest, ReadsKeepMissingKeysAndNullObjectsChangeNothing)
{
    Recorder recorder;
    recorder.mValue = 3;
    Json::Value partial(Json::objectValue);
    partial["Label"] = "x";
    recorder.from_json(partial);
    EXPECT_EQ(recorder.mLabel, "x");
    // The JSON has no "Value" key, so mValue keeps the 3 set before the read.
    EXPECT_EQ(recorder.mValue, 3);
    // A null Json::Value reads as no keys at all.
    recorder.from_json(Json::Value());
    EXPECT_EQ(recorder.mLabel, "x");
}

TEST(PropertyVectorTest, WritingAndReadingBackReproducesEveryPropertyFlatWithTheBase)
{
    Derived written;
    written.mSpeed = 2.5f;
    written.minOffset = "far";
    Json::Value json;
    written.to_json(json);
    // jsoncpp returns member names in sorted order. "Speed" comes before "inOffset" because
    // upper-case letters sort before lower-case ones.
    EXPECT_EQ(json.getMemberNames(), (std::vector<std::string>{"Speed", "inOffset"})) << "sorted, base keys flat";
    Derived read;
    read.from_json(json);
    EXPECT_EQ(read.mSpeed, 2.5f);
    EXPECT_EQ(read.minOffset, "far");
}

template <class T>
T round_trip(const T& value)
{
    Json::Value json;
    property::PropertyTraits<T>::to_json(json, value);
    // Starting from a value-initialised T means that equality afterwards comes only from what was
    // read.
    T read{};
    property::PropertyTraits<T>::from_json(json, read);
    return read;
}

TEST(TraitsTest, EveryEngineTypeReadsBackWhatItWrites)
{
    EXPECT_EQ(round_trip(true), true);
    EXPECT_EQ(round_trip(-7), -7);
    EXPECT_EQ(round_trip(7u), 7u);
    EXPECT_EQ(round_trip(std::int64_t{-1} << 40), std::int64_t{-1} << 40);
    EXPECT_EQ(round_trip(std::uint64_t{1} << 63), std::uint64_t{1} << 63);
    EXPECT_EQ(round_trip(0.1f), 0.1f);
    EXPECT_EQ(round_trip(0.1), 0.1);
    EXPECT_EQ(round_trip(std::string("Raw_Wood")), "Raw_Wood");
    EXPECT_EQ(round_trip(glm::vec2(1, 2)), glm::vec2(1, 2));
    EXPECT_EQ(round_trip(glm::vec3(1, 2, 3)), glm::vec3(1, 2, 3));
    EXPECT_EQ(round_trip(glm::vec4(1, 2, 3, 4)), glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(round_trip(glm::quat(0.5f, 0.5f, 0.5f, 0.5f)), glm::quat(0.5f, 0.5f, 0.5f, 0.5f));
    const math::Color color = round_trip(math::Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(color.b, 0.3f);
    EXPECT_EQ(color.a, 0.4f);
    const math::Transform transform =
        round_trip(math::Transform({1, 2, 3}, {4, 5, 6}, glm::quat(0.0f, 1.0f, 0.0f, 0.0f)));
    EXPECT_EQ(transform.position, glm::vec3(1, 2, 3));
    EXPECT_EQ(transform.scale, glm::vec3(4, 5, 6));
    EXPECT_EQ(transform.rotation, glm::quat(0.0f, 1.0f, 0.0f, 0.0f));
}

TEST(TraitsTest, JsonFormsAndNullLeaveTheValue)
{
    Json::Value json;
    property::PropertyTraits<glm::quat>::to_json(json, glm::quat(1.0f, 2.0f, 3.0f, 4.0f));
    // Quaternions are written as an array with w at index 0: quat(1, 2, 3, 4) has w = 1.
    EXPECT_EQ(json[0], 1.0) << "w first";
    property::PropertyTraits<math::Transform>::to_json(json, math::Transform());
    EXPECT_EQ(json.getMemberNames(), (std::vector<std::string>{"position", "rotation", "scale"}));

    glm::vec3 vector(1, 2, 3);
    property::PropertyTraits<glm::vec3>::from_json(Json::Value(), vector);
    EXPECT_EQ(vector, glm::vec3(1, 2, 3));
    // Only position is present in the JSON. Scale must stay {2, 2, 2}, so absent fields keep their
    // values.
    math::Transform partial({1, 1, 1}, {2, 2, 2}, glm::quat(1, 0, 0, 0));
    Json::Value only_position(Json::objectValue);
    only_position["position"][0] = 5;
    only_position["position"][1] = 6;
    only_position["position"][2] = 7;
    property::PropertyTraits<math::Transform>::from_json(only_position, partial);
    EXPECT_EQ(partial.position, glm::vec3(5, 6, 7));
    EXPECT_EQ(partial.scale, glm::vec3(2, 2, 2));
}

TEST(TraitsTest, WrongJsonTypesThrowJsonErrorsAndChangeNothing)
{
    Json::Value short_array(Json::arrayValue);
    short_array.append(1);
    short_array.append(2);
    glm::vec3 vector(1, 2, 3);
    // A two-element array for a vec3 is refused, and the vector still holds (1, 2, 3), so nothing
    // is written before the check fails.
    EXPECT_THROW(property::PropertyTraits<glm::vec3>::from_json(short_array, vector), Json::LogicError);
    EXPECT_EQ(vector, glm::vec3(1, 2, 3));
    int number = 4;
    EXPECT_THROW(property::PropertyTraits<int>::from_json(Json::Value("four"), number), Json::LogicError);
    unsigned count = 4;
    // -1 is refused for unsigned instead of wrapping around.
    EXPECT_THROW(property::PropertyTraits<unsigned>::from_json(Json::Value(-1), count), Json::LogicError);
    math::Transform transform;
    EXPECT_THROW(property::PropertyTraits<math::Transform>::from_json(Json::Value(3), transform), Json::LogicError);
    float converted = 0.0f;
    property::PropertyTraits<float>::from_json(Json::Value(2), converted);
    EXPECT_EQ(converted, 2.0f) << "jsoncpp converts where it can";
}

// The message of reading `json` into a T, which must stay as it was; empty when it reads.
template <class T>
std::string refusal(const std::string& json)
{
    Json::Value parsed;
    std::string errors;
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    EXPECT_TRUE(reader->parse(json.data(), json.data() + json.size(), &parsed, &errors)) << errors;
    // T{} is the baseline the catch compares against. A refused read that wrote part of its value
    // would fail here.
    T value{};
    try {
        property::PropertyTraits<T>::from_json(parsed, value);
    } catch (const Json::LogicError& error) {
        EXPECT_EQ(value, T{}) << json;
        return error.what();
    }
    return {};
}

TEST(TraitsTest, NumbersThatTheTypeCannotHoldAreRefusedAndChangeNothing)
{
    struct Case {
        std::string (*read)(const std::string&);
        const char* json;
        std::string message; // empty: it reads
    };
    // Float limits appear in messages at 8 significant digits, whatever the input's precision.
    const std::string floats = " is out of range -3.4028235e+38 to 3.4028235e+38";
    const Case cases[] = {
        {&refusal<float>, "1e39", "number 1e+39" + floats},
        {&refusal<float>, "-1e39", "number -1e+39" + floats},
        {&refusal<float>, "3.4e38", ""},
        // The largest float's usual printed forms lie a little beyond it and still round to it;
        // from half its last step beyond, rounding gives infinity.
        {&refusal<float>, "3.40282347e38", ""},
        {&refusal<float>, "-3.4028235e38", ""},
        {&refusal<float>, "3.4028235677973362e38", ""},
        {&refusal<float>, "3.4028235677973366e38", "number 3.4028235677973366e+38" + floats},
        {&refusal<glm::vec3>, "[0, 1e39, 0]", "[1]: number 1e+39" + floats},
        {&refusal<math::Color>, "[1, 1, 1, -4e38]", "[3]: number -4e+38" + floats},
        {&refusal<double>, "1e308", ""},
        {&refusal<int>, "2147483648", "number 2147483648 is out of range -2147483648 to 2147483647"},
        {&refusal<int>, "-3e9", "number -3e+09 is out of range -2147483648 to 2147483647"},
        {&refusal<int>, "-2147483648", ""},
        {&refusal<unsigned>, "-1", "number -1 is out of range 0 to 4294967295"},
        {&refusal<unsigned>, "4294967296", "number 4294967296 is out of range 0 to 4294967295"},
        {&refusal<std::int64_t>, "9223372036854775808.0",
         "number 9223372036854775808 is out of range -9223372036854775808 to 9223372036854775807"},
        {&refusal<std::int64_t>, "-9223372036854775808.0", ""},
        {&refusal<std::uint64_t>, "18446744073709551616.0",
         "number 18446744073709551616 is out of range 0 to 18446744073709551615"},
        {&refusal<std::uint64_t>, "-0.5", "number -0.5 is out of range 0 to 18446744073709551615"},
        {&refusal<std::uint64_t>, "18446744073709551615", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.read(c.json), c.message) << c.json;

    float largest = 0.0f;
    // The double literal lies just beyond the largest float and still rounds to it, so the read
    // gives exactly numeric_limits<float>::max().
    property::PropertyTraits<float>::from_json(Json::Value(3.4028235e38), largest);
    EXPECT_EQ(largest, std::numeric_limits<float>::max());
}

// A headless ImGui frame for the inspector tests.
class InspectorTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so every test gets its own headless frame.
    test::HeadlessInspector inspector;
};

TEST_F(InspectorTest, AnOwnerInspectorGetsItsValueLabelAndObjectAndKeepsTheJsonForm)
{
    Gauge gauge;
    last_gauge_row = {};
    // With a null label the rows are drawn directly. The row's label is the key "Enabled", not the
    // member name.
    EXPECT_FALSE(gauge.to_gui(nullptr));
    EXPECT_EQ(last_gauge_row.value, &gauge.mEnabled);
    EXPECT_EQ(last_gauge_row.label, "Enabled");
    EXPECT_EQ(last_gauge_row.owner, &gauge);
    gauge.reading = 2.0f;
    EXPECT_TRUE(gauge.to_gui(nullptr)) << "the row's answer is the list's";

    Json::Value object(Json::objectValue);
    object["Enabled"] = true;
    // The owner inspector changes only how the row is drawn; the JSON key and value still
    // round-trip unchanged.
    gauge.from_json(object);
    EXPECT_TRUE(gauge.mEnabled);
    Json::Value written;
    gauge.to_json(written);
    EXPECT_EQ(written, object);
}

TEST_F(InspectorTest, AClosedTreeNodeShowsNothingAndAnUnlabelledObjectShowsItsRows)
{
    Recorder recorder;
    // Forcing the next tree node closed makes to_gui("Recorder") draw only its header. The cursor
    // advance then gives the height of one row.
    ImGui::SetNextItemOpen(false);
    const float before = ImGui::GetCursorPosY();
    EXPECT_FALSE(recorder.to_gui("Recorder"));
    const float one_row = ImGui::GetCursorPosY() - before;
    EXPECT_FALSE(recorder.to_gui(nullptr));
    // A null label skips the tree node, so all of Recorder's rows are drawn. The 3.5 factor leaves
    // slack for spacing.
    const float rows = ImGui::GetCursorPosY() - before - one_row;
    EXPECT_GT(rows, 3.5f * one_row) << "four property rows";
    // No input reaches the headless frame, so nothing is edited and each call returns false.
    EXPECT_FALSE(recorder.to_gui("Open"));
}

} // namespace
