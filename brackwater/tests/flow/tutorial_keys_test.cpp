/*
 * Checks the property lists of the tutorial components and the defaults their creators give. Each
 * type's PROPERTIES list must name its keys in a fixed order, and a fresh object of each type that
 * data can create is written to JSON so its default values can be checked. keys_in_order reads the
 * names from a PropertyVector. written_by_name builds an object through the runtime type registry
 * by its registered name and serializes it. The base TutorialStages has no creator, so only its
 * subclasses can be made from data.
 */
#include "flow/tutorial_arrow.h"
#include "flow/tutorial_building.h"
#include "flow/tutorial_signs.h"
#include "flow/tutorial_start_end.h"

#include <corvane/rtti/type.h>

#include <json/json.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {
namespace {

// A list whose entries() is empty or null yields an empty vector, so a type without properties
// compares equal to {}.
std::vector<std::string> keys_in_order(const property::PropertyVector& list)
{
    std::vector<std::string> keys;
    if (list.entries())
        for (const auto& entry : *list.entries())
            keys.emplace_back(entry->name());
    return keys;
}

Json::Value written_by_name(const char* type)
{
    // The object is made from the registered name and not built by the test, so the values checked
    // below are whatever the type's creator sets up.
    const std::unique_ptr<rtti::Base> made = rtti::Type::find(type)->creator()->create();
    Json::Value value;
    // A dynamic_cast to a reference throws std::bad_cast if the created object is not
    // Serializable, and that fails the test.
    dynamic_cast<const property::Serializable&>(*made).to_json(value);
    return value;
}

TEST(TutorialKeys, EachTypeListsItsKeysInOrderWithItsDefaults)
{
    EXPECT_EQ(keys_in_order(TutorialStartEnd::PROPERTIES), (std::vector<std::string>{"TimeUntilChange", "NextLevel"}));
    EXPECT_EQ(keys_in_order(TutorialBuilding::PROPERTIES),
              (std::vector<std::string>{"MyPlayer", "ModelsPerLevel", "LevelUpSound", "LevelUpEmitter",
                                        "LevelUpParticleNumber", "LevelDownSound", "LevelDownEmitter",
                                        "LevelDownParticleNumber", "MaterialRejectSound", "CrossEmitter",
                                        "CrossParticleNumber", "MaterialAcceptSound", "StarEmitter",
                                        "StarParticleNumber", "OffsetForIcons"}));
    EXPECT_EQ(keys_in_order(TutorialStages::PROPERTIES),
              (std::vector<std::string>{"EventZoneCenter", "EventZoneSize", "Started"}));
    EXPECT_EQ(keys_in_order(TutorialSigns::PROPERTIES),
              (std::vector<std::string>{"TutorialStages", "StateData", "TransitionDuration", "ShowEndingText"}));
    EXPECT_EQ(keys_in_order(TutorialArrow::PROPERTIES),
              (std::vector<std::string>{"TutorialStages", "StateData", "TransitionDuration"}));
    // StateData names six keys, with "State2" last; ArrowData's third key is "Visible".
    EXPECT_EQ(StateData::keys().size(), 6u);
    EXPECT_STREQ(StateData::keys()[5], "State2");
    EXPECT_STREQ(ArrowData::keys()[2], "Visible");

    const Json::Value start_end = written_by_name("TutorialStartEnd");
    EXPECT_EQ(start_end["TimeUntilChange"].asFloat(), 5.0f);
    EXPECT_TRUE(start_end["NextLevel"].isNull());

    const Json::Value house = written_by_name("TutorialBuilding");
    EXPECT_EQ(house["ModelsPerLevel"].size(), 4u);
    EXPECT_EQ(house["LevelUpParticleNumber"].asUInt64(), 10u);
    EXPECT_EQ(house["CrossParticleNumber"].asUInt64(), 1u);
    EXPECT_EQ(house["StarParticleNumber"].asUInt64(), 300u);
    EXPECT_EQ(house["OffsetForIcons"][1].asFloat(), 1.0f);

    // The base's keys stand flat beside the board's and the arrow's own.
    const Json::Value board = written_by_name("TutorialSigns");
    EXPECT_TRUE(board["EventZoneSize"].isArray());
    EXPECT_FALSE(board["Started"].asBool());
    // The "TutorialStages" entry in PROPERTIES stands for the base's list, and its keys
    // (EventZoneSize, Started, …) are written at the top level, so no member of that name appears.
    EXPECT_FALSE(board.isMember("TutorialStages"));
    // This is an ASSERT so that the [0] below never indexes a shorter array.
    ASSERT_EQ(board["StateData"].size(), TutorialSigns::STEP_COUNT);
    EXPECT_EQ(board["StateData"][0]["Scale"][0].asFloat(), 1.0f);
    EXPECT_EQ(board["TransitionDuration"].asFloat(), 2.0f);
    EXPECT_FALSE(board["ShowEndingText"].asBool());

    const Json::Value arrow = written_by_name("TutorialArrow");
    ASSERT_EQ(arrow["StateData"].size(), TutorialArrow::STEP_COUNT);
    EXPECT_TRUE(arrow["StateData"][16]["Visible"].asBool());
    EXPECT_EQ(arrow["StateData"][16]["State"].asUInt(), 0u);
    EXPECT_TRUE(arrow["EventZoneCenter"].isArray());

    // The base has no creator, so a level file cannot name it directly.
    EXPECT_EQ(rtti::Type::find("TutorialStages")->creator(), nullptr) << "data cannot make the base";
}

} // namespace
} // namespace test
