/*
 * Checks how registered properties turn into JSON and back. The first three tests use one sample
 * class: keys come from member names with a single leading "m" removed, written keys come out
 * sorted, and reading sets only the keys it is given. The round-trip test then covers every
 * creatable component and state type. OtherValues builds candidate values from the loaded
 * resources and the registered states. For each type, Mutator changes the default JSON one leaf at
 * a time, keeping the first candidate that a fresh object reads and writes back changed. The test
 * then checks that every key changed and that the result reads back to the same JSON.
 */
#include "framework/registration.h"

#include <corvane/property/property.h>
#include <corvane/resource/manager.h>
#include <corvane/rtti/type.h>
#include <corvane/sm/state.h>

#include <json/json.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Members named the way game classes name theirs; the key drops one leading "m" only.
struct KeyRuleSample : property::Serializable {
    // The defaults 1 to 6 all differ, so a value found under a key shows which member it came
    // from.
    PROPERTY_DECLARE_SERIALIZABLE()
    float mTime = 1.0f;
    float minOffset = 2.0f;
    float maxOffset = 3.0f;
    float time_for_round = 4.0f;
    float mmDouble = 5.0f;
    float Change_of_colors = 6.0f;
};

PROPERTY_REGISTER(KeyRuleSample)
{
    // Registered out of alphabetical order on purpose.
    property::add_property(KeyRuleSample::PROPERTIES, "time_for_round", &KeyRuleSample::time_for_round);
    // The name passed here is the member's own; the JSON key is derived from it by key_of, as the
    // first test checks.
    property::add_property(KeyRuleSample::PROPERTIES, "mTime", &KeyRuleSample::mTime);
    property::add_property(KeyRuleSample::PROPERTIES, "minOffset", &KeyRuleSample::minOffset);
    property::add_property(KeyRuleSample::PROPERTIES, "maxOffset", &KeyRuleSample::maxOffset);
    property::add_property(KeyRuleSample::PROPERTIES, "mmDouble", &KeyRuleSample::mmDouble);
    property::add_property(KeyRuleSample::PROPERTIES, "Change_of_colors", &KeyRuleSample::Change_of_colors);
}

// The leading "m" goes even when a lowercase letter follows, so "minOffset" becomes "inOffset".
// Only one "m" is dropped, so "mmDouble" becomes "mDouble".
TEST(PropertyKeys, OneLeadingMIsDroppedAndNothingElseChanges)
{
    struct Case {
        const char* member;
        const char* key;
        float value;
    };
    const Case cases[] = {
        {"mTime", "Time", 1.0f},
        {"minOffset", "inOffset", 2.0f},
        {"maxOffset", "axOffset", 3.0f},
        {"time_for_round", "time_for_round", 4.0f},
        {"mmDouble", "mDouble", 5.0f},
        {"Change_of_colors", "Change_of_colors", 6.0f},
    };
    KeyRuleSample sample;
    Json::Value written;
    sample.to_json(written);
    // Six keys for six members means no key was lost and no two members share a key.
    ASSERT_EQ(written.size(), std::size(cases));
    for (const Case& c : cases) {
        EXPECT_STREQ(property::key_of(c.member), c.key) << c.member;
        ASSERT_TRUE(written.isMember(c.key)) << c.member;
        EXPECT_FLOAT_EQ(written[c.key].asFloat(), c.value) << c.member;
    }
}

// Json::Value keeps object members in a std::map, so the text is in byte order and capitals sort
// first: "Change_of_colors" and "Time" come before "axOffset".
TEST(PropertyKeys, WrittenKeysComeOutSortedWhateverTheRegistrationOrder)
{
    KeyRuleSample sample;
    Json::Value written;
    sample.to_json(written);
    const std::string text = Json::writeString(Json::StreamWriterBuilder(), written);
    const char* sorted[] = {"Change_of_colors", "Time", "axOffset", "inOffset", "mDouble", "time_for_round"};
    // The text opens with "{", so even the first key is found at a position greater than 0.
    std::size_t previous = 0;
    for (const char* key : sorted) {
        // Quotes on both sides match the whole key rather than part of a longer one.
        const std::size_t at = text.find('"' + std::string(key) + '"');
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, previous) << key << " out of order in " << text;
        previous = at;
    }
}

// from_json sets only the keys present: "Time" becomes 9 while "inOffset" keeps its default of 2.
// A null value then leaves every member as it was.
TEST(PropertyKeys, ReadingKeepsMissingKeysAndANullObjectChangesNothing)
{
    KeyRuleSample sample;
    Json::Value partial;
    partial["Time"] = 9.0;
    sample.from_json(partial);
    EXPECT_FLOAT_EQ(sample.mTime, 9.0f);
    EXPECT_FLOAT_EQ(sample.minOffset, 2.0f);

    sample.from_json(Json::Value());
    EXPECT_FLOAT_EQ(sample.mTime, 9.0f);
}

// Selects the types the round-trip test covers.
bool is_component_or_state(const rtti::Type& type)
{
    return type.is_derived_from(core::Component::TYPE) || type.is_derived_from(SM::State::TYPE);
}

// Returns null both for a name that isn't registered and for a type without a creator;
// CreatorlessTypesStayUncreatable relies on the second case.
std::unique_ptr<rtti::Base> create_by_name(const char* name)
{
    const rtti::Type* type = rtti::Type::find(name);
    if (!type || !type->creator())
        return nullptr;
    return type->creator()->create();
}

Json::Value write(const rtti::Base& object)
{
    Json::Value value;
    // The reference dynamic_cast throws std::bad_cast when the object isn't Serializable.
    dynamic_cast<const property::Serializable&>(object).to_json(value);
    return value;
}

// Values other than the defaults, one list per JSON form a property writes. Strings and nulls
// (resource references, empty lists) get one key of every resource type, alone and in a list.
class OtherValues {
public:
    // Reads the resource manager's lists, so it must be built after the manifest is loaded. With
    // no resources loaded, string properties get no candidates.
    OtherValues()
    {
        // A state machine's list of states takes one state of a type data can create.
        rtti::Type::for_each([&](const rtti::Type& type) {
            // The empty() check keeps only the first creatable state type that for_each reaches.
            if (mOneState.empty() && type.creator() && type.is_derived_from(SM::State::TYPE))
                mOneState.append(Json::Value(Json::objectValue))["type"] = type.name();
        });
        // Contributes one key, from the front resource, for each resource type that holds at least
        // one resource.
        for (const auto& [type, resources] : resource::manager::detail::impl::instance.resources)
            if (!resources.empty()) {
                mKeys.emplace_back(resources.front()->get_key());
                Json::Value list(Json::arrayValue);
                list.append(resources.front()->get_key());
                mKeyLists.push_back(std::move(list));
            }
    }

    // Every candidate differs from the given value. For example, int 5 gives 4 and 6, int 0 gives
    // 1 twice, real 0.75 gives 0.5 and 2.5, and real 2.5 gives 0.75 and 1.5.
    std::vector<Json::Value> for_value(const Json::Value& value) const
    {
        switch (value.type()) {
        case Json::booleanValue:
            return {Json::Value(!value.asBool())};
        case Json::intValue:
            return {Json::Value(Json::Int64(value.asInt64() == 0 ? 1 : value.asInt64() - 1)),
                    Json::Value(Json::Int64(value.asInt64() + 1))};
        case Json::uintValue:
            return {Json::Value(Json::UInt64(value.asUInt64() == 0 ? 1 : value.asUInt64() - 1)),
                    Json::Value(Json::UInt64(value.asUInt64() + 1))};
        case Json::realValue: // exact in a float
            return {Json::Value(value.asDouble() == 0.75 ? 0.5 : 0.75), Json::Value(value.asDouble() == 2.5 ? 1.5 : 2.5)};
        case Json::stringValue:
            // A string could name a resource of any type, so every type's key is tried; the round
            // trip decides which one fits.
            return mKeys;
        case Json::nullValue:
        case Json::arrayValue: { // reached only when empty
            // An empty list or a null doesn't show what it should hold. The candidates are lone
            // keys, key lists, literal lists of objects, numbers, booleans and number pairs or
            // triples, and the one-state list.
            std::vector<Json::Value> values = mKeys;
            values.insert(values.end(), mKeyLists.begin(), mKeyLists.end());
            for (const char* text : {"[{}]", "[1]", "[0.75]", "[true]", "[[0.5, 0.25]]", "[[0.5, 0.25, 1]]"})
                values.push_back(parse(text));
            values.push_back(mOneState);
            return values;
        }
        default:
            // Objects get here only when empty, and they get no candidates, so such a leaf keeps
            // its value.
            return {};
        }
    }

private:
    static Json::Value parse(const char* text)
    {
        Json::Value value;
        std::istringstream in(text);
        std::string errors;
        // Errors are discarded; the literals above are fixed text.
        Json::parseFromStream(Json::CharReaderBuilder(), in, &value, &errors);
        return value;
    }

    // Stays an empty array when no creatable state type is registered.
    Json::Value mOneState{Json::arrayValue};
    std::vector<Json::Value> mKeys;
    std::vector<Json::Value> mKeyLists;
};

// Gives every value of a type's JSON form, one leaf at a time, the first other value that its
// reader takes and its writer gives back changed; the writer's form of it then stays.
class Mutator {
public:
    // Holds references, so the type record and the OtherValues must outlive the Mutator.
    Mutator(const rtti::Type& type, const OtherValues& others) : mType(type), mOthers(others) {}

    // The keys whose values could be changed.
    std::set<std::string> mutate(Json::Value& whole)
    {
        // Works on whole in place. A top-level key counts as changed if any leaf beneath it
        // changed.
        std::set<std::string> changed;
        for (const std::string& key : whole.getMemberNames())
            if (mutate_leaves(whole, whole[key], {key}))
                changed.insert(key);
        return changed;
    }

private:
    using Path = std::vector<std::string>;

    // A path step is taken as an array index when the current value is an array; otherwise it is
    // taken as a member name.
    static const Json::Value& at(const Json::Value& root, const Path& path)
    {
        const Json::Value* value = &root;
        for (const std::string& step : path)
            value = value->isArray() ? &(*value)[static_cast<Json::ArrayIndex>(std::stoul(step))] : &(*value)[step];
        return *value;
    }

    // Recurses into non-empty arrays and objects and treats everything else as a leaf. Each
    // candidate is written into the leaf, the whole document is read into a fresh object and
    // written again, and the value at the same path is compared with the original. Example: a
    // float member with default 1.0 that gets 0.75 comes back as 0.75, which differs from 1.0, so
    // it is kept.
    bool mutate_leaves(Json::Value& whole, Json::Value& value, const Path& path)
    {
        if ((value.isArray() || value.isObject()) && !value.empty()) {
            bool changed = false;
            // changed is combined with |= so every element is visited, not just those up to the
            // first change.
            if (value.isArray())
                for (Json::ArrayIndex i = 0; i < value.size(); ++i)
                    changed |= mutate_leaves(whole, value[i], with(path, std::to_string(i)));
            else
                for (const std::string& key : value.getMemberNames())
                    changed |= mutate_leaves(whole, value[key], with(path, key));
            return changed;
        }
        // Copied because the leaf is overwritten by each candidate and may need restoring.
        const Json::Value original = value;
        for (const Json::Value& other : mOthers.for_value(original)) {
            value = other;
            try {
                // The whole document is read so the candidate is judged alongside its siblings,
                // including leaves already changed. A reader that throws only skips this
                // candidate.
                const Json::Value written = write(*read(whole));
                const Json::Value& result = at(written, path);
                // A candidate the reader ignores comes back as the original and is rejected.
                if (result != original) {
                    // Keeps the writer's form, so the final round trip compares against what the
                    // writer actually gives.
                    value = result;
                    return true;
                }
            } catch (const std::exception&) {
                // Refused by the reader: the next value may fit.
            }
        }
        // No candidate survived, so the leaf keeps its default.
        value = original;
        return false;
    }

    // Takes the path by value, so the caller's path stays as it was for the next sibling.
    static Path with(Path path, std::string step)
    {
        path.push_back(std::move(step));
        return path;
    }

    std::unique_ptr<rtti::Base> read(const Json::Value& value) const
    {
        // Assumes a creator exists; the test makes Mutators only for types that have one.
        std::unique_ptr<rtti::Base> object = mType.creator()->create();
        dynamic_cast<property::Serializable&>(*object).from_json(value);
        return object;
    }

    const rtti::Type& mType;
    const OtherValues& mOthers;
};

// Every type data can create, the engine's and the game's (new game types join by registering):
// each key takes a value other than its default and gives it back, so a property whose reader
// reads nothing (or into another member) is found.
class RegistrationRoundTrip : public ::testing::Test {
protected:
    // The game's own data: one resource of every type to refer to.
    void SetUp() override { resource::manager::load_manifest(MARROWICK_DATA_DIR); }
    // Empties the manager so the next test starts without resources.
    void TearDown() override { resource::manager::clear(); }
};

TEST_F(RegistrationRoundTrip, EveryCreatableTypeGivesBackValuesOtherThanItsDefaults)
{
    // Built after SetUp has loaded the manifest, so the resource keys are available.
    const OtherValues others;
    std::vector<const rtti::Type*> creatable;
    rtti::Type::for_each([&](const rtti::Type& type) {
        if (type.creator() && is_component_or_state(type))
            creatable.push_back(&type);
    });
    // An empty registry would make the loop below pass without checking anything.
    ASSERT_FALSE(creatable.empty());

    for (const rtti::Type* type : creatable) {
        SCOPED_TRACE(type->name());
        ASSERT_EQ(rtti::Type::find(type->name()), type) << "the name finds the record";
        const std::unique_ptr<rtti::Base> original = create_by_name(type->name());
        ASSERT_TRUE(original);
        EXPECT_EQ(&original->type(), type);
        const Json::Value defaults = write(*original);

        Json::Value mutated = defaults;
        const std::set<std::string> changed = Mutator(*type, others).mutate(mutated);
        // A key missing from changed had no candidate come back changed: its reader reads nothing,
        // or reads into another member.
        for (const std::string& key : defaults.getMemberNames())
            EXPECT_TRUE(changed.count(key)) << "\"" << key << "\" reads no value other than its default";

        // What was read is written again, and reads back the same.
        const std::unique_ptr<rtti::Base> copy = create_by_name(type->name());
        // A fresh object reads the mutated document in one pass, not leaf by leaf.
        dynamic_cast<property::Serializable&>(*copy).from_json(mutated);
        const Json::Value written = write(*copy);
        for (const std::string& key : defaults.getMemberNames())
            EXPECT_NE(written[key], defaults[key]) << "\"" << key << "\" lost its value";
        const std::unique_ptr<rtti::Base> again = create_by_name(type->name());
        dynamic_cast<property::Serializable&>(*again).from_json(written);
        // The written form must be stable: reading it and writing again gives the same JSON.
        EXPECT_EQ(write(*again), written);
    }
}

// A type without a creator must be refused both by its record and by name.
TEST(Registration, CreatorlessTypesStayUncreatable)
{
    // Only the names registered so far are checked; the others arrive with their game classes.
    int registered = 0;
    for (const char* name : {"Health", "TutorialStages", "SingleUseWeapon"}) {
        const rtti::Type* type = rtti::Type::find(name);
        if (!type)
            continue;
        ++registered;
        EXPECT_EQ(type->creator(), nullptr) << name;
        EXPECT_EQ(create_by_name(name), nullptr) << name;
    }
    // Skips rather than passing when none of the names is registered, since nothing would have
    // been checked.
    if (registered == 0)
        GTEST_SKIP() << "none of Health, TutorialStages and SingleUseWeapon is registered yet";
}

} // namespace
