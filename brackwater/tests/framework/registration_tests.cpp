#include "framework/registration.h"

#include <corvane/property/property.h>
#include <corvane/rtti/type.h>
#include <corvane/sm/state.h>

#include <json/json.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Members named the way game classes name theirs; the key drops one leading "m" only.
struct KeyRuleSample : property::Serializable {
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
    property::add_property(KeyRuleSample::PROPERTIES, "mTime", &KeyRuleSample::mTime);
    property::add_property(KeyRuleSample::PROPERTIES, "minOffset", &KeyRuleSample::minOffset);
    property::add_property(KeyRuleSample::PROPERTIES, "maxOffset", &KeyRuleSample::maxOffset);
    property::add_property(KeyRuleSample::PROPERTIES, "mmDouble", &KeyRuleSample::mmDouble);
    property::add_property(KeyRuleSample::PROPERTIES, "Change_of_colors", &KeyRuleSample::Change_of_colors);
}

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
    ASSERT_EQ(written.size(), std::size(cases));
    for (const Case& c : cases) {
        EXPECT_STREQ(property::key_of(c.member), c.key) << c.member;
        ASSERT_TRUE(written.isMember(c.key)) << c.member;
        EXPECT_FLOAT_EQ(written[c.key].asFloat(), c.value) << c.member;
    }
}

TEST(PropertyKeys, WrittenKeysComeOutSortedWhateverTheRegistrationOrder)
{
    KeyRuleSample sample;
    Json::Value written;
    sample.to_json(written);
    const std::string text = Json::writeString(Json::StreamWriterBuilder(), written);
    const char* sorted[] = {"Change_of_colors", "Time", "axOffset", "inOffset", "mDouble", "time_for_round"};
    std::size_t previous = 0;
    for (const char* key : sorted) {
        const std::size_t at = text.find('"' + std::string(key) + '"');
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, previous) << key << " out of order in " << text;
        previous = at;
    }
}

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

bool is_component_or_state(const rtti::Type& type)
{
    return type.is_derived_from(core::Component::TYPE) || type.is_derived_from(SM::State::TYPE);
}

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
    dynamic_cast<const property::Serializable&>(object).to_json(value);
    return value;
}

// Every type data can create, the engine's and the game's (new game types join by registering).
TEST(Registration, EveryCreatableTypeRoundTripsThroughJson)
{
    std::vector<const rtti::Type*> creatable;
    rtti::Type::for_each([&](const rtti::Type& type) {
        if (type.creator() && is_component_or_state(type))
            creatable.push_back(&type);
    });
    ASSERT_FALSE(creatable.empty());

    for (const rtti::Type* type : creatable) {
        SCOPED_TRACE(type->name());
        ASSERT_EQ(rtti::Type::find(type->name()), type) << "the name finds the record";
        const std::unique_ptr<rtti::Base> original = create_by_name(type->name());
        ASSERT_TRUE(original);
        EXPECT_EQ(&original->type(), type);
        const Json::Value first = write(*original);

        const std::unique_ptr<rtti::Base> copy = create_by_name(type->name());
        dynamic_cast<property::Serializable&>(*copy).from_json(first);
        EXPECT_EQ(write(*copy), first);
    }
}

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
    if (registered == 0)
        GTEST_SKIP() << "none of Health, TutorialStages and SingleUseWeapon is registered yet";
}

} // namespace
