// Players whose pick sensors are PickAble themselves, as data may make the Player archetype's:
// a sensor can then take another player's sensor, and hands could close into a loop.
#include "player_scene.h"

#include "player/pick_able.h"
#include "player/pick_event.h"
#include "tests/support/json_text.h"

#include <corvane/core/archetype.h>
#include <corvane/event/event_handler.h>
#include <corvane/input/testing.h>
#include <corvane/resource/manager.h>

#include <functional>
#include <string>

namespace test {
namespace {

class PickableSensorsTest : public PlayerScene {
protected:
    void SetUp() override
    {
        PlayerScene::SetUp();
        load("no_players.json");
    }

    // A keyboard player of the Player archetype whose sensor also has a PickAble.
    PlayerParts add_player(const std::string& name, float x, float z)
    {
        Json::Value description = resource::manager::get<core::Archetype>("Player")->data();
        description["name"] = name;
        Json::Value& position = description["transform"]["position"];
        position[0] = x;
        position[2] = z;
        for (Json::Value& child : description["children"])
            if (child["name"] == Player_Pick_Throw::SENSOR_NAME)
                child["components"].append(parse_json(R"({"type": "PickAble"})", name));
        space().add_object_from_json(description, "test player");
        space().initialize(*game);
        return player(name);
    }

    static core::GameObject& sensor_object(const PlayerParts& p) { return p.sensor->owner(); }
    static PickAble& pickable(const PlayerParts& p) { return *sensor_object(p).get<PickAble>(); }
    // Offers the object to the player's sensor, as its action button does on a touch.
    static void offer(core::GameObject& object, const PlayerParts& picker)
    {
        object.event_handler().handle(PickEvent(picker.sensor));
    }
    static bool hold_each_other(const PlayerParts& a, const PlayerParts& b)
    {
        return a.carried() == &sensor_object(b) && b.carried() == &sensor_object(a);
    }
    // Each sensor in the other's hands, set the way two accepted picks leave them (picks
    // refuse to build it).
    static void make_hold_each_other(const PlayerParts& a, const PlayerParts& b)
    {
        a.sensor->pick(sensor_object(b).self());
        pickable(b).holder = a.sensor;
        pickable(b).holder_object = sensor_object(a).self();
        b.sensor->pick(sensor_object(a).self());
        pickable(a).holder = b.sensor;
        pickable(a).holder_object = sensor_object(b).self();
        ASSERT_TRUE(hold_each_other(a, b));
    }
};

TEST_F(PickableSensorsTest, TwoPlayersWhoseSensorsOverlapPressAgainAndAgainWithoutHoldingEachOther)
{
    // Both read the keyboard: one press makes both sensors offer themselves to each other.
    const PlayerParts a = add_player("Player1", 0.0f, 0.0f);
    const PlayerParts b = add_player("Player2", 0.5f, 0.5f);
    run_frames(3);
    for (int press = 1; press <= 4; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        input::testing::tap_key(Key::SPACE);
        run_frame();
        EXPECT_FALSE(hold_each_other(a, b));
        if (press == 1) {
            EXPECT_TRUE(a.carried() == &sensor_object(b) || b.carried() == &sensor_object(a)) << "one took the other";
        }
        run_frames(10);
    }
}

TEST_F(PickableSensorsTest, LettingGoOfASensorThatHoldsItsHolderFreesBothHands)
{
    const PlayerParts a = add_player("Player1", 0.0f, 0.0f);
    const PlayerParts b = add_player("Player2", 5.0f, 0.0f);
    make_hold_each_other(a, b);

    a.sensor->drop(); // b's sensor hears of it and lets go of a's in turn
    EXPECT_FALSE(a.properties->carrying);
    EXPECT_FALSE(b.properties->carrying);
    EXPECT_FALSE(a.carried());
    EXPECT_FALSE(b.carried());
    EXPECT_EQ(pickable(a).holder, nullptr);
    EXPECT_EQ(pickable(b).holder, nullptr);
}

TEST_F(PickableSensorsTest, TakingASensorOutOfTwoThatHoldEachOtherFreesBoth)
{
    const PlayerParts a = add_player("Player1", 0.0f, 0.0f);
    const PlayerParts b = add_player("Player2", 5.0f, 0.0f);
    const PlayerParts thief = add_player("Player3", -5.0f, 0.0f);
    make_hold_each_other(a, b);

    // The holder of a's sensor is told to let go, which hands the drop on round the loop.
    offer(sensor_object(a), thief);
    EXPECT_EQ(thief.carried(), &sensor_object(a));
    EXPECT_EQ(pickable(a).holder, thief.sensor);
    EXPECT_FALSE(a.properties->carrying);
    EXPECT_FALSE(b.properties->carrying);
    EXPECT_EQ(pickable(b).holder, nullptr);
}

TEST_F(PickableSensorsTest, AnObjectThatHoldsThePickerIsRefusedAtAnyDepth)
{
    struct Case {
        const char* what;
        // Sets up the hands of a, b and c; then b's sensor is offered to a.
        std::function<void(const PlayerParts& a, const PlayerParts& b, const PlayerParts& c)> hands;
        bool taken;
    };
    const Case cases[] = {
        {"b holds a's sensor", [](const auto& a, const auto& b, const auto&) { offer(sensor_object(a), b); }, false},
        {"b holds c's sensor, which holds a's",
         [](const auto& a, const auto& b, const auto& c) {
             offer(sensor_object(a), c);
             offer(sensor_object(c), b);
         },
         false},
        // As a PickAble on the Player's body would let it.
        {"b holds a itself", [](const auto& a, const auto& b, const auto&) { b.sensor->pick(a.object->self()); },
         false},
        {"b holds c's sensor, which holds nothing",
         [](const auto&, const auto& b, const auto& c) { offer(sensor_object(c), b); }, true},
        {"b holds nothing", [](const auto&, const auto&, const auto&) {}, true},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string n = std::to_string(static_cast<int>(x));
        const PlayerParts a = add_player("A" + n, x, 0.0f);
        const PlayerParts b = add_player("B" + n, x + 4.0f, 0.0f);
        const PlayerParts third = add_player("C" + n, x + 8.0f, 0.0f);
        x += 20.0f;
        c.hands(a, b, third);
        ASSERT_FALSE(a.properties->carrying);
        Player_Pick_Throw* const holder_before = pickable(b).holder;

        offer(sensor_object(b), a);
        EXPECT_EQ(a.properties->carrying, c.taken);
        EXPECT_EQ(a.carried() == &sensor_object(b), c.taken);
        EXPECT_EQ(pickable(b).holder, c.taken ? a.sensor : holder_before);
    }
    // A sensor offered to itself (or a body with a PickAble to its own sensor) holds its picker.
    const PlayerParts alone = add_player("Alone", x, 0.0f);
    offer(sensor_object(alone), alone);
    EXPECT_FALSE(alone.properties->carrying);
}

} // namespace
} // namespace test
