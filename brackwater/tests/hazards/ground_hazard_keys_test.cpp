// The data keys of the ground hazards, in registration order, and their defaults as data
// created by name reads them.
#include "hazards/blockade_squirrel.h"
#include "hazards/digging_state.h"
#include "hazards/earth_quake_state.h"
#include "hazards/haz_block_gather_state.h"
#include "hazards/hazard_blockade_sm.h"
#include "hazards/hazard_earthquake.h"
#include "hazards/mole_sm.h"
#include "hazards/trebuchet_locked.h"
#include "hazards/trebuchet_out_of_order.h"
#include "hazards/trebuchet_rotating.h"
#include "hazards/trebuchet_shooting.h"
#include "hazards/trebuchet_sm.h"
#include "hazards/trebuchet_state.h"

#include <corvane/rtti/creator.h>
#include <corvane/rtti/type.h>

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace test {
namespace {

// A list without entries gives no keys, the same as an empty list.
std::vector<std::string> keys_of(const property::PropertyVector& list)
{
    std::vector<std::string> keys;
    if (list.entries())
        for (const auto& entry : *list.entries())
            keys.push_back(entry->name());
    return keys;
}

TEST(GroundHazardKeys, EachTypeListsItsKeysInOrderBaseFirst)
{
    // Each case names the type, its property list and the keys it is expected to hold, in order.
    struct Case {
        const char* type;
        const property::PropertyVector* list;
        std::vector<std::string> keys;
    };
    // For Rotating, Locked, Shooting and OutOfOrder the key "TrebuchetState" comes before the
    // type's own keys, and for the state machines "StateMachineComp" comes first.
    const Case cases[] = {
        {"HazardBlockadeSM", &HazardBlockadeSM::PROPERTIES,
         {"StateMachineComp", "Enabled", "TimeOfGrowth", "TimeOfBlock", "TimeOfDrop", "HeightOfFloor", "TargetHeight",
          "OtherGroupShouldHave", "StartLocations", "TargetSpawnEmitter", "SpawnEmitterNumber", "SquirrelSounds",
          "StampedeSound"}},
        {"HazBlockGatherState", &HazBlockGatherState::PROPERTIES, {"TimeUntilBlock"}},
        {"BlockadeSquirrel", &BlockadeSquirrel::PROPERTIES, {"MinMaxTime", "JumpHeight", "UpDownTime"}},
        {"HazardEarthquake", &HazardEarthquake::PROPERTIES,
         {"PossibleNumQuakes", "StartTimeOffset", "TimeBetweenQuakes", "AmountDropped", "TESTING", "Enabled"}},
        {"MoleSM", &MoleSM::PROPERTIES, {"StateMachineComp"}},
        {"DiggingState", &DiggingState::PROPERTIES,
         {"UndergroundTime", "GetOutTime", "inOffset", "axOffset", "TimeTillEarthquake", "OtherGroupShouldHave", "test",
          "Player1CounterTo", "Player2CounterTo", "Player3CounterTo", "Player4CounterTo"}},
        {"EarthQuakeState", &EarthQuakeState::PROPERTIES,
         {"RadiusAffected", "step", "shakeTime", "stopStart", "Yinterval", "Zinterval", "ReducingInterval", "Effect"}},
        {"TrebuchetSM", &TrebuchetSM::PROPERTIES, {"StateMachineComp"}},
        {"TrebuchetState", &TrebuchetState::PROPERTIES, {}},
        {"Rotating", &Rotating::PROPERTIES, {"TrebuchetState", "RotateDuration", "RotateStartSound", "RotateLoopSound"}},
        {"Locked", &Locked::PROPERTIES,
         {"TrebuchetState", "LockDuration", "RenderUselessSound", "RenderUselessParticleEmitter",
          "RenderUselessParticleCount"}},
        {"Shooting", &Shooting::PROPERTIES,
         {"TrebuchetState", "ShotDuration", "ShotHeightToHorizontalDistanceRatio", "ShotSound", "ShotParticleEmitter",
          "ShotParticleCount"}},
        {"OutOfOrder", &OutOfOrder::PROPERTIES, {"TrebuchetState"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keys_of(*c.list), c.keys) << c.type;
        // Data creates components by their type name, so each name must resolve through the type
        // registry.
        EXPECT_NE(rtti::Type::find(c.type), nullptr) << c.type << " is made by its name";
    }
}

TEST(GroundHazardKeys, DataCreatedByNameStartsFromTheDefaults)
{
    struct Case {
        const char* type;
        // Keys left out of a case, such as the sound keys, are not checked at all.
        const char* defaults; // the plain keys' written values
    };
    const Case cases[] = {
        {"HazardBlockadeSM", R"({"Enabled": true, "TimeOfGrowth": 5, "TimeOfBlock": 5, "TimeOfDrop": 30,
            "HeightOfFloor": 0, "TargetHeight": 1.5, "OtherGroupShouldHave": 0, "StartLocations": null,
            "TargetSpawnEmitter": null, "SpawnEmitterNumber": 10})"},
        {"HazBlockGatherState", R"({"TimeUntilBlock": 0})"},
        {"BlockadeSquirrel", R"({"MinMaxTime": [0, 0], "JumpHeight": 0, "UpDownTime": 0.1})"},
        {"HazardEarthquake", R"({"PossibleNumQuakes": 3, "StartTimeOffset": 30, "TimeBetweenQuakes": 30,
            "AmountDropped": 2, "TESTING": false, "Enabled": false})"},
        {"DiggingState", R"({"UndergroundTime": 2, "GetOutTime": 1, "inOffset": -1, "axOffset": 1,
            "TimeTillEarthquake": 25, "OtherGroupShouldHave": 0, "test": false, "Player1CounterTo": 0,
            "Player2CounterTo": 0, "Player3CounterTo": 0, "Player4CounterTo": 0})"},
        {"EarthQuakeState", R"({"RadiusAffected": 1, "step": 0.1, "shakeTime": 1, "stopStart": 0.5,
            "Yinterval": [0, 0], "Zinterval": [0, 0], "ReducingInterval": 1.3, "Effect": 2})"},
        {"Rotating", R"({"RotateDuration": 30})"},
        {"Locked", R"({"LockDuration": 20, "RenderUselessParticleEmitter": null, "RenderUselessParticleCount": 10})"},
        {"Shooting", R"({"ShotDuration": 3, "ShotHeightToHorizontalDistanceRatio": 3, "ShotParticleEmitter": null,
            "ShotParticleCount": 10})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const rtti::Type* type = rtti::Type::find(c.type);
        ASSERT_TRUE(type && type->creator());
        // A default-constructed instance, written out, shows the defaults that data created by
        // name starts from.
        const std::unique_ptr<rtti::Base> made = type->creator()->create();
        Json::Value written;
        // A reference dynamic_cast throws std::bad_cast if the made object is not serializable.
        dynamic_cast<const property::Serializable&>(*made).to_json(written);
        Json::Value expected;
        std::string errors;
        std::istringstream text(c.defaults);
        // A malformed case fails with the parser's error text.
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), text, &expected, &errors)) << errors;
        // Only the expected keys are visited, so extra written keys pass.
        for (const std::string& key : expected.getMemberNames()) {
            // A key that the written JSON lacks reads as null here, so a null default matches both
            // a written null and an absent key.
            const Json::Value& value = written[key];
            // Numbers compare within 1e-6 because a default such as 0.1, held as a float, is
            // written as a slightly different double.
            if (expected[key].isNumeric())
                EXPECT_NEAR(value.asDouble(), expected[key].asDouble(), 1e-6) << key;
            else if (expected[key].isArray() && expected[key].size() > 0)
                for (Json::ArrayIndex i = 0; i < expected[key].size(); ++i)
                    EXPECT_NEAR(value[i].asDouble(), expected[key][i].asDouble(), 1e-6) << key;
            else
                EXPECT_EQ(value, expected[key]) << key;
        }
    }
}

} // namespace
} // namespace test
