/*
 * Exercises sound resources and the SoundData description on the audio fixture, whose sound(key)
 * looks up a loaded sound handle and whose data(key, ...) builds a description around one.
 * Durations and load errors come from the sounds' files. from_json overlays only the keys present
 * onto an existing description, and to_json writes four keys that read back into a default one. A
 * sound whose file has vanished is reported once through the message box sink and dropped from the
 * resource keys. The shared SoundsData settings are written beside the owner's own key and
 * combined with a chosen sound, and the inspector node is measured in a headless ImGui context.
 */
#include "../support/headless_inspector.h"
#include "audio_fixture.h"

#include <corvane/audio/exception.h>
#include <corvane/audio/sounds_data.h>
#include <corvane/debug/message_box.h>

#include <json/reader.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using SoundDataTest = test::AudioTest;

TEST_F(SoundDataTest, SoundDurationComesFromItsFile)
{
    // Each duration is read from the sound's file: beep's gives 0.5 and click's gives 0, so a zero
    // length is accepted.
    EXPECT_FLOAT_EQ(sound("beep")->duration(), 0.5f);
    EXPECT_FLOAT_EQ(sound("click")->duration(), 0.0f);
    // An unknown key gives an empty handle, but a known key whose file is gone makes the lookup
    // itself throw.
    EXPECT_FALSE(sound("unknown"));
    EXPECT_THROW(sound("gone"), std::filesystem::filesystem_error);
}

TEST_F(SoundDataTest, UnusableSoundFileIsAnFmodErrorNamingFileAndKey)
{
    try {
        sound("negative");
        FAIL() << "a negative duration was accepted";
    } catch (const audio::FmodError& error) {
        // The text joins the file's path, the offending key in quotes and the rule it broke.
        EXPECT_STREQ(error.what(), "sounds/negative.json: \"duration\" must be a number of at least 0");
    }
}

// The program's top-level handler tests the most specific audio error first.
TEST_F(SoundDataTest, ErrorTypesAreCaughtByTheFirstMatchingClause)
{
    // Catch clauses are tried top to bottom, so each must come before the types it derives from,
    // or a base clause would take it first; "none" is returned only when the thrower returns
    // normally.
    const auto first_clause = [](const std::function<void()>& thrower) -> std::string {
        try {
            thrower();
        } catch (const audio::FmodError&) {
            return "FmodError";
        } catch (const audio::Exception&) {
            return "Exception";
        } catch (const std::exception&) {
            return "std::exception";
        }
        return "none";
    };
    EXPECT_EQ(first_clause([] { throw audio::FmodError(25, "format"); }), "FmodError");
    EXPECT_EQ(first_clause([] { throw audio::Exception("device"); }), "Exception");
    EXPECT_EQ(first_clause([] { throw std::runtime_error("other"); }), "std::exception");

    // Caught as the general audio error, the specific one still reports its own text.
    try {
        throw audio::FmodError(25, "format");
    } catch (const audio::Exception& error) {
        // Through the base reference, what() yields just the message passed in, without the
        // number.
        EXPECT_STREQ(error.what(), "format");
    }
}

TEST_F(SoundDataTest, ReadsWhatDataGivesAndKeepsTheRest)
{
    struct Case {
        const char* name;
        const char* json;
        const char* sound;
        float volume, pitch;
        bool looping;
    };
    // Starting from a description that plays "beep" at volume 0.25, pitch 3, looping.
    const Case cases[] = {
        {"every key", R"({"Sound": "boom", "Volume": 0.5, "Pitch": 2, "Looping": false})", "boom", 0.5f, 2.0f, false},
        {"null object", "null", "beep", 0.25f, 3.0f, true},
        {"empty object", "{}", "beep", 0.25f, 3.0f, true},
        {"volume only", R"({"Volume": 0})", "beep", 0.0f, 3.0f, true},
        {"unknown key names no sound", R"({"Sound": "nope"})", "", 0.25f, 3.0f, true},
        {"null sound keeps the sound", R"({"Sound": null})", "beep", 0.25f, 3.0f, true},
    };
    // Each case starts from a fresh description, so what one case reads cannot leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio::SoundData value = data("beep", true);
        // Volume 0.25 and pitch 3 make a kept value distinguishable from one taken from the JSON.
        value.volume = 0.25f;
        value.pitch = 3.0f;
        Json::Value json;
        ASSERT_TRUE(Json::Reader().parse(c.json, json));
        property::PropertyTraits<audio::SoundData>::from_json(json, value);
        // A string key the resources do not know clears the sound to an empty key, while a null
        // "Sound" keeps "beep".
        EXPECT_EQ(value.sound.key(), c.sound);
        EXPECT_FLOAT_EQ(value.volume, c.volume);
        EXPECT_FLOAT_EQ(value.pitch, c.pitch);
        EXPECT_EQ(value.looping, c.looping);
    }
}

TEST_F(SoundDataTest, WrittenFormReadsBackIntoAFreshDescription)
{
    audio::SoundData original = data("boom", true);
    original.volume = 0.75f;
    original.pitch = 1.5f;
    Json::Value json;
    property::PropertyTraits<audio::SoundData>::to_json(json, original);
    EXPECT_EQ(json["Sound"].asString(), "boom");
    // jsoncpp lists member names in sorted order, so this checks for exactly these four keys and
    // no others.
    EXPECT_EQ(json.getMemberNames(), (std::vector<std::string>{"Looping", "Pitch", "Sound", "Volume"}));

    audio::SoundData copy;
    property::PropertyTraits<audio::SoundData>::from_json(json, copy);
    EXPECT_EQ(copy.sound, original.sound);
    EXPECT_FLOAT_EQ(copy.volume, 0.75f);
    EXPECT_FLOAT_EQ(copy.pitch, 1.5f);
    EXPECT_TRUE(copy.looping);

    // The engine default names no sound and writes it as null.
    Json::Value empty;
    property::PropertyTraits<audio::SoundData>::to_json(empty, audio::SoundData{});
    EXPECT_TRUE(empty["Sound"].isNull());
    EXPECT_FALSE(audio::SoundData{}.has_sound());
}

TEST_F(SoundDataTest, MissingSoundFileIsReportedOnceAndForgotten)
{
    std::vector<std::string> boxes;
    // The sink records title, text and style in place of showing a box.
    debug::set_message_box_sink([&](const std::string& title, const std::string& text, unsigned style) {
        boxes.push_back(title + "|" + text + "|" + std::to_string(style));
    });
    Json::Value json;
    json["Sound"] = "gone";
    audio::SoundData value = data("beep");
    property::PropertyTraits<audio::SoundData>::from_json(json, value);
    EXPECT_FALSE(value.sound);
    // The second read finds "gone" already erased, so it yields an empty sound and shows no second
    // box.
    value = data("beep");
    property::PropertyTraits<audio::SoundData>::from_json(json, value);
    EXPECT_FALSE(value.sound);
    // Clearing the sink keeps later boxes from writing into this test's local vector.
    debug::set_message_box_sink({});
    EXPECT_EQ(boxes, (std::vector<std::string>{"Resource not found|File for resource with key \"gone\" was not "
                                               "found. It will be erased from the resource system.|64"}));
    EXPECT_EQ(resource::manager::keys(audio::Sound::TYPE),
              (std::vector<std::string>{"beep", "boom", "click", "largest", "negative"}));
}

TEST_F(SoundDataTest, SharedSettingsSitBesideTheOwnersKeysAndMakeDescriptions)
{
    audio::SoundsData<std::vector<resource::Interface<audio::Sound>>> list;
    list.volume = 0.5f;
    list.pitch = 0.8f;
    list.looping = true;
    list.sounds = {sound("beep"), sound("boom")};

    Json::Value json;
    // A preset "Sounds" value shows that writing the shared settings leaves the owner's key
    // untouched and adds the other three.
    json["Sounds"] = "kept";
    property::detail::simple_sound_data_to_json_impl(json, list);
    EXPECT_EQ(json.getMemberNames(), (std::vector<std::string>{"Looping", "Pitch", "Sounds", "Volume"}));
    EXPECT_EQ(json["Sounds"].asString(), "kept");

    audio::SimpleSoundData read;
    property::detail::simple_sound_data_from_json_impl(json, read);
    EXPECT_FLOAT_EQ(read.volume, 0.5f);
    EXPECT_FLOAT_EQ(read.pitch, 0.8f);
    EXPECT_TRUE(read.looping);
    property::detail::simple_sound_data_from_json_impl(Json::Value(), read);
    EXPECT_FLOAT_EQ(read.volume, 0.5f) << "null leaves the settings";

    // The made description pairs the given handle with the list's shared volume, pitch and
    // looping.
    const audio::SoundData made = list.to_sound_data(list.sounds[1]);
    EXPECT_EQ(made.sound.key(), "boom");
    EXPECT_FLOAT_EQ(made.volume, 0.5f);
    EXPECT_FLOAT_EQ(made.pitch, 0.8f);
    EXPECT_TRUE(made.looping);
}

TEST_F(SoundDataTest, InspectorNodeShowsTheRowsOnlyWhileOpen)
{
    const test::HeadlessInspector inspector;
    audio::SoundData value = data("beep");
    // Forcing the first node shut gives the height of one row; the second node gets no override.
    ImGui::SetNextItemOpen(false);
    float before = ImGui::GetCursorPosY();
    EXPECT_FALSE(property::PropertyTraits<audio::SoundData>::to_gui(value, "Closed"));
    const float closed = ImGui::GetCursorPosY() - before;
    before = ImGui::GetCursorPosY();
    EXPECT_FALSE(property::PropertyTraits<audio::SoundData>::to_gui(value, "Open"));
    // When open, the node and its four rows take five row heights; the bound of 4.5 leaves room
    // for spacing.
    EXPECT_GT(ImGui::GetCursorPosY() - before, 4.5f * closed) << "the node and its four rows";
    EXPECT_EQ(value.sound.key(), "beep");
}

} // namespace
