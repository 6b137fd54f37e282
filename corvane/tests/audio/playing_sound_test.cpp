/*
 * Tests SoundSource and PlayingSound by calling audio::detail::update directly with a fixed step,
 * without a game. A sound's position advances by the step times its pitch, and it ends at its
 * duration unless it loops. Stop callbacks never run inside stop. They run once, on the next
 * update, and a stopped sound stays reachable until then. A destroyed source drops its pending
 * callbacks. history keeps every sound a source started, and sound_count counts the live sounds
 * across all sources.
 */
#include "audio_fixture.h"

#include <corvane/audio/sound_source.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A step that adds up exactly in binary, so "after 0.5 s" is exactly four steps.
constexpr float STEP = 0.125f;

using PlayingSoundTest = test::AudioTest;

TEST_F(PlayingSoundTest, NothingPlaysWithoutASound)
{
    audio::SoundSource source;
    // Empty SoundData names no sound, so nothing starts and nothing enters the history.
    EXPECT_EQ(source.play(audio::SoundData{}), nullptr);
    EXPECT_EQ(source.play_if_not_playing(audio::SoundData{}), nullptr);
    EXPECT_TRUE(source.history().empty());
    EXPECT_EQ(audio::detail::sound_count(), 0u);
}

TEST_F(PlayingSoundTest, SoundEndsAfterItsDurationAndCallsBackOnceOnTheUpdate)
{
    audio::SoundSource source;
    audio::PlayingSound* beep = source.play(data("beep"));
    ASSERT_NE(beep, nullptr);
    int calls = 0;
    beep->stop_callback([&] { ++calls; });

    // Positions after steps 1 to 3 are 0.125, 0.25 and 0.375, all below the beep's 0.5 s.
    for (int step = 1; step <= 3; ++step) {
        audio::detail::update(STEP);
        EXPECT_TRUE(beep->is_playing()) << "step " << step;
        EXPECT_FLOAT_EQ(beep->position(), STEP * static_cast<float>(step));
    }
    EXPECT_EQ(calls, 0);
    audio::detail::update(STEP); // 0.5 s: the sound's duration
    EXPECT_EQ(calls, 1);
    // The ended sound leaves the playing list and the global count, yet stays in the history.
    EXPECT_TRUE(source.playing().empty());
    EXPECT_EQ(audio::detail::sound_count(), 0u);
    audio::detail::update(STEP);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(source.history().size(), 1u);
}

TEST_F(PlayingSoundTest, StoppedSoundCallsBackOnTheNextUpdateNotInsideStop)
{
    audio::SoundSource source;
    audio::PlayingSound* boom = source.play(data("boom", true));
    std::vector<bool> seen_playing;
    boom->stop_callback([&] { seen_playing.push_back(boom->is_playing()); });
    boom->stop();
    // A second stop queues no second callback. The one callback runs once and sees the sound
    // stopped.
    boom->stop();
    EXPECT_TRUE(seen_playing.empty());
    EXPECT_FALSE(boom->is_playing());
    // A stopped sound no longer counts as playing for find_playing.
    EXPECT_EQ(source.find_playing(sound("boom")), nullptr);
    audio::detail::update(STEP);
    audio::detail::update(STEP);
    // The sound was still reachable inside its own callback.
    EXPECT_EQ(seen_playing, std::vector<bool>{false});
}

TEST_F(PlayingSoundTest, LoopingSoundWrapsUntilStopped)
{
    audio::SoundSource source;
    audio::PlayingSound* beep = source.play(data("beep", true));
    int calls = 0;
    beep->stop_callback([&] { ++calls; });
    // 100 steps of 0.125 s are 12.5 s, exactly 25 loops of 0.5 s, so the position wraps to 0.
    for (int i = 0; i < 100; ++i)
        audio::detail::update(STEP);
    EXPECT_TRUE(beep->is_playing());
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(beep->position(), 0.0f) << "100 steps of 1/8 s are 25 whole loops";
    beep->stop();
    audio::detail::update(STEP);
    EXPECT_EQ(calls, 1);
}

TEST_F(PlayingSoundTest, PitchIsThePlaybackRate)
{
    audio::SoundSource source;
    audio::PlayingSound* fast = source.play(data("beep"));
    audio::PlayingSound* slow = source.play(data("beep"));
    // At pitch 2 each step covers 0.25 s, so the fast beep reaches 0.5 s after two steps. Volume 0
    // does not stop the slow one.
    fast->pitch(2.0f);
    slow->volume(0.0f);
    EXPECT_FLOAT_EQ(fast->pitch(), 2.0f);
    EXPECT_FLOAT_EQ(slow->volume(), 0.0f);
    audio::detail::update(STEP);
    audio::detail::update(STEP);
    EXPECT_EQ(source.playing(), std::vector<audio::PlayingSound*>{slow}) << "twice as fast: ended at 0.25 s";
}

TEST_F(PlayingSoundTest, ASoundOfTheLargestDurationPlaysOnWithoutBrokenNumbers)
{
    struct Case {
        const char* what;
        float pitch;
        bool looping;
    };
    // At pitch 1e38 a step is 1.25e37 s, which the largest float is no whole number of: the
    // 28th step passes it.
    const Case cases[] = {
        {"at pitch 1", 1.0f, false},
        {"looping at pitch 1", 1.0f, true},
        {"at pitch 1e38", 1e38f, false},
        {"looping at pitch 1e38", 1e38f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio::SoundSource source;
        audio::SoundData played = data("largest", c.looping);
        played.pitch = c.pitch;
        audio::PlayingSound* sound = source.play(played);
        bool ended = false;
        sound->stop_callback([&] {
            ended = true;
            EXPECT_TRUE(std::isfinite(sound->position()));
        });
        // The loop stops once the callback has run. A hundred steps are enough for the one case
        // that ends.
        for (int i = 0; i < 100 && !ended; ++i) {
            audio::detail::update(STEP);
            if (!ended) {
                ASSERT_TRUE(std::isfinite(sound->position())) << "after " << i + 1 << " steps";
            }
        }
        // Only the one that neither loops nor plays at pitch 1 reaches its end.
        EXPECT_EQ(ended, !c.looping && c.pitch > 1.0f);
        // Sounds still running are stopped, and one more update runs their callback while the
        // source still exists.
        if (!ended)
            sound->stop();
        audio::detail::update(STEP);
    }
}

TEST_F(PlayingSoundTest, ZeroLengthSoundEndsOnTheFirstUpdate)
{
    audio::SoundSource source;
    int calls = 0;
    source.play(data("click"))->stop_callback([&] { ++calls; });
    // Even a zero step ends a zero-length sound.
    audio::detail::update(0.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(PlayingSoundTest, DestroyedSourceDropsItsCallbacksAndStopsItsSounds)
{
    auto source = std::make_unique<audio::SoundSource>();
    int calls = 0;
    audio::PlayingSound* stopped = source->play(data("beep"));
    stopped->stop_callback([&] { ++calls; });
    stopped->stop();
    audio::PlayingSound* running = source->play(data("boom"));
    running->stop_callback([&] { ++calls; });
    // Resetting the source drops the callback queued by the earlier stop. It also stops the
    // running sound and clears its source and callback.
    source.reset();
    // Still valid until the update: code that kept it sees it stopped, without a source.
    EXPECT_FALSE(running->is_playing());
    EXPECT_EQ(running->source(), nullptr);
    EXPECT_FALSE(running->has_stop_callback());
    // Ten steps are 1.25 s, past boom's 1 s, yet neither callback runs and no sound is left.
    for (int i = 0; i < 10; ++i)
        audio::detail::update(STEP);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(audio::detail::sound_count(), 0u);
}

TEST_F(PlayingSoundTest, CallbacksMayPlayStopAndDestroySources)
{
    audio::SoundSource source;
    auto doomed = std::make_unique<audio::SoundSource>();
    std::vector<std::string> log;

    audio::PlayingSound* first = source.play(data("click"));
    audio::PlayingSound* second = doomed->play(data("click"));
    audio::PlayingSound* follower = nullptr;
    // The first sound's callback destroys the other source, whose click ended in the same update,
    // so "second" never runs. It also starts a beep, which stays at 0 until the next update.
    first->stop_callback([&] {
        log.push_back("first");
        doomed.reset(); // its sound ended in this same update
        follower = source.play(data("beep"));
        // Setting a new callback on itself does not make it run twice.
        first->stop_callback([&] { log.push_back("first again"); });
    });
    second->stop_callback([&] { log.push_back("second"); });
    audio::detail::update(STEP);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    ASSERT_NE(follower, nullptr);
    EXPECT_FLOAT_EQ(follower->position(), 0.0f) << "a sound started by a callback begins at the next update";
    audio::detail::update(STEP);
    EXPECT_FLOAT_EQ(follower->position(), STEP);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
}

TEST_F(PlayingSoundTest, PlayIfNotPlayingReusesTheRunningSound)
{
    audio::SoundSource source;
    // The first call starts a beep, and the second returns that same beep.
    audio::PlayingSound* beep = source.play_if_not_playing(data("beep"));
    EXPECT_EQ(source.play_if_not_playing(data("beep")), beep);
    audio::PlayingSound* boom = source.play_if_not_playing(data("boom"));
    EXPECT_NE(boom, beep);
    EXPECT_EQ(source.find_playing(sound("beep")), beep);
    EXPECT_EQ(source.find_playing(sound("boom")), boom);
    EXPECT_EQ(source.find_playing(resource::Interface<audio::Sound>()), nullptr);

    // Another source's sound does not count.
    audio::SoundSource other;
    // A sound from another source is not reused: other starts its own.
    EXPECT_NE(other.play_if_not_playing(data("beep")), beep);

    beep->stop();
    audio::PlayingSound* again = source.play_if_not_playing(data("beep"));
    EXPECT_NE(again, beep);
    EXPECT_TRUE(again->is_playing());
    // The history holds beep, boom and the new beep; other's sound belongs to other's history.
    EXPECT_EQ(source.history().size(), 3u);
}

TEST_F(PlayingSoundTest, StopAllStopsOnlyThisSourcesSounds)
{
    audio::SoundSource source, other;
    int calls = 0;
    for (const char* key : {"beep", "boom"})
        source.play(data(key, true))->stop_callback([&] { ++calls; });
    audio::PlayingSound* kept = other.play(data("boom", true));
    // Only this source's two looping sounds stop. Their callbacks wait for the update, which then
    // runs both.
    source.stop_all();
    EXPECT_TRUE(source.playing().empty());
    EXPECT_EQ(other.playing(), std::vector<audio::PlayingSound*>{kept});
    EXPECT_EQ(calls, 0);
    audio::detail::update(STEP);
    EXPECT_EQ(calls, 2);
}

TEST_F(PlayingSoundTest, CopiedSourceStartsWithNothingPlaying)
{
    audio::SoundSource source;
    source.play(data("boom"));
    // A copy shares none of the original's playing sounds, and the original keeps its one.
    const audio::SoundSource copy(source);
    EXPECT_TRUE(copy.playing().empty());
    EXPECT_EQ(source.playing().size(), 1u);
}

} // namespace
