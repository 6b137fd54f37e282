/*
 * Tests the debug scenery components. DummyController moves and turns its object from keys, and
 * reads and writes its Axis property through JSON. DummyHackedPlayerController makes a copy mirror
 * Player1's animation component. OssarinTestComponent is a keyboard sound tester that also pauses
 * the space. Objects come from JSON text or loaded levels, keys are pressed and released through
 * input::testing, and frames are run by the SceneryScene fixture.
 */
#include "scenery_scene.h"

#include "tests/support/json_text.h"

#include "flow/scenery/dummy_controller.h"
#include "flow/scenery/dummy_hacked_player_controller.h"
#include "flow/scenery/ossarin_test_component.h"

#include <corvane/audio/simple_sound.h>
#include <corvane/audio/sound_emitter.h>
#include <corvane/input/testing.h>
#include <corvane/random/random.h>
#include <corvane/resource/manager.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <json/value.h>

#include <stdexcept>
#include <vector>

namespace test {
namespace {

class DebugTest : public SceneryScene {
protected:
    core::GameObject& add_dummy(const std::string& properties = "{}")
    {
        // The properties text is spliced into the JSON as is, so each case passes a whole object
        // such as {"Axis": 1}.
        return add_object(R"({"name": "Dummy", "components": [{"type": "DummyController", "properties": )" +
                          properties + "}]}");
    }
    // Holds the keys for six frames (a tenth of a second), then lets go.
    void hold(const std::vector<Key>& keys)
    {
        for (Key key : keys)
            input::testing::press_key(key);
        run_frames(6);
        for (Key key : keys)
            input::testing::release_key(key);
        // One more frame after releasing lets the release be seen.
        run_frame();
    }
};

TEST_F(DebugTest, TheDebugKeysMoveAlongTheParentsAxesWithLeftAndRightInverted)
{
    struct Case {
        std::vector<Key> keys;
        // Ten units per second over six 60 Hz frames is 1 unit.
        glm::vec3 moved; // after a tenth of a second at 10 units per second
    };
    const Case cases[] = {
        {{Key::W}, {0, 1, 0}},  {{Key::S}, {0, -1, 0}},         {{Key::A}, {1, 0, 0}},
        {{Key::D}, {-1, 0, 0}}, {{Key::X}, {0, 0, 1}},          {{Key::Z}, {0, 0, -1}},
        {{Key::W, Key::A}, {1, 1, 0}}, {{Key::W, Key::S}, {0, 0, 0}}, {{Key::R}, {0, 0, 0}},
    };
    core::GameObject& dummy = add_dummy();
    for (const Case& c : cases) {
        // Only the first key is traced, so both cases starting with W show the same trace.
        SCOPED_TRACE(testing::Message() << "key " << c.keys.front().code);
        // Reset per case, while the same dummy is reused across cases.
        dummy.transform().position = glm::vec3(0.0f);
        hold(c.keys);
        EXPECT_LT(glm::distance(dummy.transform().position, c.moved), 1e-5f);
        EXPECT_EQ(dummy.transform().rotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

TEST_F(DebugTest, AlongItsOwnAxesTheDummyMovesAgainstItsForwardAndLateralAxes)
{
    // A quarter turn about Y: forward is +X, lateral is -Z.
    struct Case {
        Key key;
        glm::vec3 moved;
    };
    const Case cases[] = {
        {Key::W, {-1, 0, 0}}, {Key::S, {1, 0, 0}}, {Key::A, {0, 0, 1}},
        {Key::D, {0, 0, -1}}, {Key::X, {0, 0, 0}}, {Key::Z, {0, 0, 0}},
    };
    core::GameObject& dummy = add_dummy(R"({"MoveAlongLocalAxes": true})");
    dummy.transform().rotation = glm::angleAxis(1.5707964f, glm::vec3(0.0f, 1.0f, 0.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key.code);
        dummy.transform().position = glm::vec3(0.0f);
        hold({c.key});
        EXPECT_LT(glm::distance(dummy.transform().position, c.moved), 1e-5f);
    }
}

TEST_F(DebugTest, TheRotationKeysTurnAboutTheChosenAxisAtHalfATurnASecond)
{
    struct Case {
        const char* properties;
        Key key;
        // Half a turn a second for half a second is a quarter turn; the start forward is +Z, as
        // the no-rotation case shows.
        glm::vec3 forward; // after half a second
    };
    const Case cases[] = {
        {"{}", Key::Q, {0, -1, 0}},
        {"{}", Key::E, {0, 1, 0}},
        {R"({"Axis": 1})", Key::Q, {1, 0, 0}},
        {R"({"Axis": 2})", Key::Q, {0, 0, 1}},
        {R"({"Axis": 3})", Key::Q, {0, -1, 0}}, // names no axis: X stays
        {R"({"Rotate": false})", Key::Q, {0, 0, 1}},
        {R"({"RotatePositive": 84})", Key::T, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.properties);
        // A fresh game per case, so no earlier rotation carries over.
        game = std::make_unique<space::Game>();
        core::GameObject& dummy = add_dummy(c.properties);
        input::testing::press_key(c.key);
        run_frames(30);
        input::testing::release_key(c.key);
        run_frame();
        EXPECT_LT(glm::distance(dummy.transform().forward(), c.forward), 1e-4f);
    }
}

TEST_F(DebugTest, GameAndEditorMovesFollowTheirSwitchesAndSpaceTogglesTheHeardPlace)
{
    struct Case {
        const char* properties;
        float in_game;   // height after a tenth of a second of W in the game
        float in_editor; // after six editor updates with W held
    };
    const Case cases[] = {
        {"{}", 1.0f, 1.0f},
        {R"({"MoveInGame": false})", 0.0f, 1.0f},
        {R"({"MoveInEditor": false})", 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.properties);
        game = std::make_unique<space::Game>();
        core::GameObject& dummy = add_dummy(c.properties);
        hold({Key::W});
        EXPECT_NEAR(dummy.transform().position.y, c.in_game, 1e-5f);
        dummy.transform().position = glm::vec3(0.0f);
        input::testing::press_key(Key::W);
        run_frame();
        // Keeps the height after this game frame, so the editor updates are measured on their own.
        const float after_game_frame = dummy.transform().position.y;
        for (int i = 0; i < 6; ++i)
            dummy.get<DummyController>()->editor_update();
        EXPECT_NEAR(dummy.transform().position.y - after_game_frame, c.in_editor, 1e-5f);
        input::testing::release_key(Key::W);
    }

    core::GameObject& speaker = add_object(R"({"name": "Speaker", "components": [{"type": "SoundEmitter"},
                                            {"type": "DummyController"}]})");
    const audio::SoundEmitter& emitter = *speaker.get<audio::SoundEmitter>();
    EXPECT_TRUE(emitter.positional());
    input::testing::tap_key(Key::SPACE);
    // Two frames after each Space tap let the toggle take effect before the emitter is checked.
    run_frames(2);
    EXPECT_FALSE(emitter.positional());
    input::testing::tap_key(Key::SPACE);
    run_frames(2);
    EXPECT_TRUE(emitter.positional());
}

TEST_F(DebugTest, TheAxisIsReadThroughItsSetterAndAMissingKeyMeansX)
{
    // One controller reads each step in turn, so an invalid index keeps the previous step's axis.
    DummyController dummy;
    struct Step {
        const char* json;
        std::uint32_t index;
        glm::vec3 axis;
    };
    // One object reads each in turn: an index that names no axis is kept and turns about the last one.
    const Step steps[] = {
        {R"({"Axis": 1})", 1, {0, 1, 0}},
        {R"({"Axis": 3})", 3, {0, 1, 0}},
        {R"({"Axis": 2, "Velocity": 3})", 2, {0, 0, 1}},
        {R"({"Axis": 4294967295})", 4294967295u, {0, 0, 1}},
        {R"({"Velocity": 4})", 0, {1, 0, 0}},
        {R"({"Axis": null})", 0, {1, 0, 0}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.json);
        dummy.from_json(parse_json(step.json, "test"));
        EXPECT_EQ(dummy.axis_index, step.index);
        EXPECT_EQ(dummy.rotation_axis, step.axis);
        Json::Value written;
        dummy.to_json(written);
        // to_json writes back the stored index, including one that names no axis.
        EXPECT_EQ(written["Axis"].asUInt(), step.index);
    }

    // An index that is no 32-bit unsigned number is refused by name.
    for (const char* index : {"-1", "4294967296", "\"Y\""}) {
        SCOPED_TRACE(index);
        try {
            add_dummy(std::string(R"({"Axis": )") + index + "}");
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("\"DummyController\" / \"Axis\": "), std::string::npos)
                << error.what();
        }
    }
}

TEST_F(DebugTest, TheCopyTakesOverEachChangeOfTheFirstPlayersLookOnce)
{
    load("copy.json");
    AnimationComp& player = component<AnimationComp>("Player1");
    AnimationComp& copy = component<AnimationComp>("Copy");
    EXPECT_EQ(copy.model().key(), "Kip@walk");
    EXPECT_EQ(copy.get_anim().key(), "Kip@walk.FBX");
    // The copy's animation-set count, used to show that only an animation change calls set.
    const std::uint64_t sets = copy.set_count();
    run_frames(5);
    EXPECT_EQ(copy.set_count(), sets) << "nothing changed, nothing is set";

    player.model() = resource::manager::get<Model>("Kip@run");
    run_frame();
    EXPECT_EQ(copy.model().key(), "Kip@run");
    // A model change is taken over without calling set.
    EXPECT_EQ(copy.set_count(), sets);
    player.set(resource::manager::get<graphics::animation::Animation>("Kip@attack.FBX"));
    run_frame();
    EXPECT_EQ(copy.get_anim().key(), "Kip@attack.FBX");
    EXPECT_EQ(copy.set_count(), sets + 1);

    object("Player1").destroy();
    run_frames(3);
    // Once the player is destroyed, the copy keeps its last model and no message box appears.
    EXPECT_EQ(copy.model().key(), "Kip@run") << "the player gone, the copy keeps its last look";
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(DebugTest, ACopyWithoutAPlayerOrAnAnimationStaysAsItIsAndSaysItOnce)
{
    for (const char* level : {R"({"name": "Copy", "components": [{"type": "AnimationComp", "properties":
                                 {"Model": "Kip@idle"}}, {"type": "DummyHackedPlayerController"}]})",
                              R"({"name": "Copy2", "components": [{"type": "DummyHackedPlayerController"}]})"})
        add_object(level);
    run_frames(3);
    EXPECT_EQ(component<AnimationComp>("Copy").model().key(), "Kip@idle");
    // Two copies lack a player, but only one box and one report naming Player1 appear.
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(reports_of("\"Player1\""), 1u);
}

TEST_F(DebugTest, TheSoundTesterPlaysFromTheKeyboardAndEnterPausesAndResumes)
{
    // Seeding makes the sounds P picks repeat from run to run.
    random::seed(11);
    load("sound_tester.json");
    const audio::SoundEmitter& emitter = component<audio::SoundEmitter>("Tester");
    const audio::SimpleSound& simple = component<audio::SimpleSound>("Tester");
    // Both named sounds of the list play at load.
    ASSERT_EQ(emitter.history().size(), 2u) << "the sounds of the list that name one, at once";
    EXPECT_EQ(emitter.history()[0].sound.key(), "RoundClosing");
    EXPECT_EQ(emitter.history()[1].sound.key(), "RoundEnding");

    std::size_t played = emitter.history().size();
    for (int press = 0; press < 12; ++press) {
        input::testing::tap_key(Key::P);
        run_frames(2);
    }
    EXPECT_GT(emitter.history().size(), played) << "P plays a sound of the list";
    // Each P plays at most one sound, so twelve presses add at most twelve.
    EXPECT_LE(emitter.history().size(), played + 12);

    input::testing::tap_key(Key::NUMLOCK);
    run_frames(2);
    played = emitter.history().size();
    for (int press = 0; press < 12; ++press) {
        input::testing::tap_key(Key::P);
        run_frames(2);
    }
    // Both sounds loop and are already playing, so with Num Lock nothing is added.
    EXPECT_EQ(emitter.history().size(), played) << "with Num Lock, only what is not playing yet (both loop)";

    input::testing::tap_key(Key::SPACE);
    run_frames(2);
    input::testing::tap_key(Key::SPACE);
    run_frames(2);
    // Two Space taps give two entries in the simple sound's history.
    EXPECT_EQ(simple.source().history().size(), 2u);
    input::testing::tap_key(Key::CAPITAL);
    input::testing::tap_key(Key::SPACE);
    run_frames(2);
    EXPECT_EQ(simple.source().history().size(), 2u) << "with Caps Lock, not while it plays";
    EXPECT_FALSE(simple.source().playing().empty());
    input::testing::tap_key(Key::S);
    run_frames(2);
    EXPECT_TRUE(simple.source().playing().empty());

    // Return toggles the space's pause on and then off.
    input::testing::tap_key(Key::RETURN);
    run_frames(2);
    EXPECT_TRUE(space().is_paused());
    input::testing::tap_key(Key::RETURN);
    run_frames(2);
    EXPECT_FALSE(space().is_paused());
}

TEST_F(DebugTest, AnEmptySoundListIgnoresP)
{
    core::GameObject& tester = add_object(R"({"name": "Tester", "components": [{"type": "OssarinTestComponent"}]})");
    for (int press = 0; press < 3; ++press) {
        input::testing::tap_key(Key::P);
        run_frames(2);
    }
    // With an empty list, P plays nothing.
    EXPECT_TRUE(tester.get<audio::SoundEmitter>()->history().empty());
}

} // namespace
} // namespace test
