/*
 * Checks the data form of the player types. Each type is created by name through the rtti registry
 * and written with to_json. Its keys are then compared with a JSON text of the expected defaults:
 * numbers as floats, arrays element by element, null as a reference or empty machine, and anything
 * else only as an object. The other tests check that "Health" is registered without a creator, and
 * that Team exposes exactly five names in a fixed order.
 */
#include "player/team.h"

#include <corvane/property/serializable.h>
#include <corvane/rtti/type.h>

#include <json/json.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Returns null for an unknown name or a type without a creator, so the test can assert on it
// instead of dereferencing nothing.
std::unique_ptr<rtti::Base> create(const char* name)
{
    const rtti::Type* type = rtti::Type::find(name);
    if (!type || !type->creator())
        return nullptr;
    return type->creator()->create();
}

Json::Value written_defaults(const rtti::Base& object)
{
    Json::Value value;
    // The reference dynamic_cast throws std::bad_cast for a type that is not Serializable, which
    // fails the test with an exception rather than writing nothing.
    dynamic_cast<const property::Serializable&>(object).to_json(value);
    return value;
}

// The keys and defaults that level data sees of every player type; numbers compare as floats,
// vectors as arrays of floats.
TEST(PlayerDataForms, EachTypeWritesItsKeysWithTheirDefaults)
{
    struct Case {
        const char* type;
        // A literal "null" stands for a type that writes no keys at all, as PlayerProperties and
        // PickAble do.
        const char* defaults; // JSON of the keys the type writes
    };
    const Case cases[] = {
        {"PlayerInput", R"({"Team": 0})"},
        {"PlayerProperties", R"(null)"},
        {"PlayerMovementSM", R"({"States": null})"},
        {"FreeMovementState",
         R"({"States": null, "BrakeV": 0, "TimeForPiAngleInSeconds": 1, "EpsilonToRecalculate": 0.05,
             "EpsilonFor180DegreeChange": 0.07, "AddingToMax": 0.15, "TimeToStartBraking": 0.25,
             "MinimumPercentage": 0.35, "BrakingWithcDirectionChange": 1.05, "AvoidAttackSpamMaxTime": 0.5,
             "POWER": 0.6666667, "SlowVelocity": 8, "WalkVelocity": 10, "RunVelocity": 13,
             "SlowAcceleration": 1.3, "WalkAcceleration": 1.3, "RunAcceleration": 1.3})"},
        {"IdleState", R"({"AnimSpeed": 50})"},
        {"RunningAnim",
         R"({"MovingEmitter": null, "Offset": [0, 0, 0], "EmitTimeRun": 0.18, "EmitTimeWalk": 0.28,
             "EmittingParticles": 14, "AnimSpeed": 50, "RunAnimSpeed": 50})"},
        {"CarryingObjectState",
         R"({"ReductorMultiplicator": 1, "EmitParticles": 5, "EmitTime": 0.14, "EmitTimeWalk": 0.32,
             "AnimSpeed": 50})"},
        {"StunnedState", R"({"HurtSounds": {}, "AfterStunInvulTime": 1, "FlickerFrequency": 3, "AnimSpeed": 50})"},
        {"WorkingState", R"({"AnimSpeed": 50})"},
        {"AttackState",
         R"({"Angle": 0.1, "AttackSounds": {}, "AttackCollider": null, "AttackColliderOffset": [0, 0, 0],
             "AttackParticles": null, "AttackParticlesOffset": [0, 0, 0], "AnimSpeed": 10, "TimeToCreate": 0.05})"},
        {"AttackCollider", R"({"KnockbackForce": 100})"},
        {"PlayerAttackParticleMovement", R"({"Center": [0, 0], "AngularVelocity": 1, "Radius": 1, "Phase": 0})"},
        {"Player_Pick_Throw", R"({"throw_force": [0, 0, 0], "pickobj_offset_pos": [0, 0, 0], "PickupSound": {},
                                  "PlaceSound": {}})"},
        {"PickAble", R"(null)"},
        {"PlayerStamina", R"({"BarOffset": [-1.1, 0.3, 0], "RedOffset": [0.01, -0.02, 0]})"},
        {"HealthSystem",
         R"({"RegenerationTime": 7, "DeathEmitter": null, "EmitterFirstWaitDuration": 0.2,
             "EmitterMovementDuration": 1, "EmitterSecondWaitDuration": 0.2, "DeathPenalty": 1,
             "IconOffset": [-1.5, 0.3, -0.4], "IconSpacing": 0.4})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::unique_ptr<rtti::Base> object = create(c.type);
        ASSERT_TRUE(object);
        // The registered name must read back exactly as the name it was created from.
        EXPECT_STREQ(object->type().name(), c.type);
        Json::Value expected;
        std::string errors;
        std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
        // Parses with an explicit end pointer, so each case's text is read in full; a malformed
        // expectation fails with the parser's errors.
        ASSERT_TRUE(reader->parse(c.defaults, c.defaults + std::strlen(c.defaults), &expected, &errors)) << errors;
        const Json::Value written = written_defaults(*object);
        // Either a null value or an empty object counts as writing nothing.
        if (expected.isNull()) {
            EXPECT_TRUE(written.isNull() || written.empty()) << written;
            continue;
        }
        for (const std::string& key : expected.getMemberNames()) {
            ASSERT_TRUE(written.isMember(key)) << key;
            const Json::Value& want = expected[key];
            const Json::Value& got = written[key];
            // EXPECT_FLOAT_EQ compares within a few float steps, so a decimal like 0.05 written
            // from a float still matches the decimal in the table.
            if (want.isNumeric()) {
                EXPECT_FLOAT_EQ(got.asFloat(), want.asFloat()) << key;
            } else if (want.isArray()) {
                // The ASSERT returns from the whole TEST body, so a length mismatch also skips
                // every later case.
                ASSERT_EQ(got.size(), want.size()) << key;
                for (Json::ArrayIndex i = 0; i < want.size(); ++i)
                    EXPECT_FLOAT_EQ(got[i].asFloat(), want[i].asFloat()) << key << "[" << i << "]";
            } else if (want.isNull()) {
                // The parenthetical in the next comment lists the two forms a null expectation
                // accepts.
                EXPECT_TRUE(got.isNull() || got.isArray()) << key; // a reference, or an empty machine
            } else {
                // Sound data such as "PickupSound": {} is checked only for being an object, not
                // for its contents.
                EXPECT_TRUE(got.isObject()) << key;
            }
        }
        // Nothing beyond the listed keys, except the engine's own ones of the sound data and
        // the machines.
        for (const std::string& key : written.getMemberNames())
            EXPECT_TRUE(expected.isMember(key) || key == "StartState") << "unexpected key " << key;
    }
}

TEST(PlayerDataForms, HealthIsRegisteredButDataCannotCreateIt)
{
    const rtti::Type* health = rtti::Type::find("Health");
    ASSERT_NE(health, nullptr);
    // With no creator, create would return null for "Health", so level data naming it cannot build
    // one.
    EXPECT_EQ(health->creator(), nullptr);
}

TEST(PlayerDataForms, TeamNamesComeFromOneLiteral)
{
    // Asserting the count first keeps the loop below within the five-entry names array.
    ASSERT_EQ(Team::count, 5u);
    const char* names[] = {"red", "blue", "green", "yellow", "draw"};
    for (std::uint32_t i = 0; i < Team::count; ++i)
        EXPECT_STREQ(Team::names()[i], names[i]);
}

} // namespace
