/*
 * Tests the SoundEmitter and SimpleSound components on objects inside a real Game, whose run_frame
 * drives the audio. The fixture fixes Time::dt at 0.125 s, so the 0.5 s beep ends on the fourth
 * frame. It restores the old dt before the base TearDown clears the sounds. A fresh game is built
 * for each test, and space refers to its main space.
 */
#include "audio_fixture.h"

#include <corvane/application/time.h>
#include <corvane/audio/simple_sound.h>
#include <corvane/audio/sound_emitter.h>
#include <corvane/space/game.h>

namespace {

class EmitterTest : public test::AudioTest {
protected:
    void SetUp() override
    {
        test::AudioTest::SetUp();
        // Saved so that later tests keep whatever dt they had.
        saved_dt = Time::dt;
        Time::dt = 0.125f;
    }
    void TearDown() override
    {
        Time::dt = saved_dt;
        test::AudioTest::TearDown();
    }

    float saved_dt = 0.0f;
    // game is declared before space, so it is built first and the space reference binds to a live
    // game.
    space::Game game;
    space::Space& space = game.main_space();
};

TEST_F(EmitterTest, RecordNamesAndDataForm)
{
    // Both components must be findable by name, have a creator, and derive from Component.
    for (const char* name : {"SoundEmitter", "SimpleSound"}) {
        const rtti::Type* type = rtti::Type::find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_NE(type->creator(), nullptr) << name;
        EXPECT_TRUE(type->is_derived_from(core::Component::TYPE)) << name;
    }
    audio::SoundEmitter emitter;
    // Positional defaults to true. from_json reads the "Positional" key and to_json writes it
    // back.
    EXPECT_TRUE(emitter.positional());
    Json::Value json;
    json["Positional"] = false;
    emitter.from_json(json);
    EXPECT_FALSE(emitter.positional());
    emitter.positional(true);
    Json::Value written;
    emitter.to_json(written);
    EXPECT_TRUE(written["Positional"].asBool());
}

TEST_F(EmitterTest, StopCallbackRunsInTheFrameLoop)
{
    core::GameObject& object = space.add_object("Bomb");
    auto* emitter = object.add<audio::SoundEmitter>();
    object.initialize();
    int calls = 0;
    emitter->play(data("beep"))->stop_callback([&] { ++calls; });
    // Three frames are 0.375 s, short of the beep's 0.5 s; the fourth reaches it and runs the
    // callback inside that frame.
    for (int frame = 0; frame < 3; ++frame)
        game.run_frame();
    EXPECT_EQ(calls, 0);
    game.run_frame(); // 0.5 s
    EXPECT_EQ(calls, 1);
}

TEST_F(EmitterTest, DestroyedObjectsEmitterDropsItsCallbacks)
{
    core::GameObject& object = space.add_object("Bomb");
    auto* emitter = object.add<audio::SoundEmitter>();
    object.initialize();
    int calls = 0;
    audio::PlayingSound* boom = emitter->play(data("boom"));
    boom->stop_callback([&] { ++calls; });
    object.destroy();
    game.run_frame();
    // Twenty more frames are 2.5 s, well past boom's 1 s. Even so, the callback never runs, and no
    // sound remains in the global count.
    for (int frame = 0; frame < 20; ++frame)
        game.run_frame();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(audio::detail::sound_count(), 0u);
}

TEST_F(EmitterTest, SimpleSoundPlaysItsOwnSound)
{
    core::GameObject& object = space.add_object("Radio");
    auto* simple = object.add<audio::SimpleSound>();
    Json::Value json;
    // The sound settings nest under "Sound", with their own "Sound" key naming the resource.
    json["Sound"]["Sound"] = "boom";
    json["Sound"]["Looping"] = true;
    simple->from_json(json);
    object.initialize();

    audio::PlayingSound* first = simple->play();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->is_looping());
    // play_if_not_playing hands back the sound already running, while play starts a second one.
    // stop_all empties the playing list, but history keeps both.
    EXPECT_EQ(simple->play_if_not_playing(), first);
    EXPECT_NE(simple->play(), first) << "play always starts another";
    EXPECT_EQ(simple->source().playing().size(), 2u);
    simple->stop_all();
    EXPECT_TRUE(simple->source().playing().empty());
    EXPECT_EQ(simple->source().history().size(), 2u);

    Json::Value written;
    simple->to_json(written);
    EXPECT_EQ(written["Sound"]["Sound"].asString(), "boom");
}

} // namespace
