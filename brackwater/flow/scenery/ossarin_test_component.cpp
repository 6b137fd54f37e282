/*
 * Runs sound and pause tests from the keyboard through the owner's SoundEmitter and SimpleSound.
 * initialize plays, at once, every entry of mSounds that has a sound. update reacts to the keys
 * each frame, while paused_update handles only the pause key, so a paused space can still be
 * resumed.
 */
#include "flow/scenery/ossarin_test_component.h"

#include <corvane/audio/simple_sound.h>
#include <corvane/audio/sound_emitter.h>
#include <corvane/core/game_object.h>
#include <corvane/input/keyboard.h>
#include <corvane/random/random.h>
#include <corvane/space/space.h>

#include <algorithm>
#include <limits>

RTTI_DEFINE_TYPE(OssarinTestComponent, core::Component);
REQUIRE_COMPONENT(OssarinTestComponent, audio::SoundEmitter);
REQUIRE_COMPONENT(OssarinTestComponent, audio::SimpleSound);
PROPERTY_REGISTER(OssarinTestComponent)
{
    property::add_property(OssarinTestComponent::PROPERTIES, "mSounds", &OssarinTestComponent::mSounds);
}

void OssarinTestComponent::initialize()
{
    auto* emitter = owner().get<audio::SoundEmitter>();
    if (!emitter)
        return;
    for (const audio::SoundData& sound : mSounds)
        if (sound.has_sound())
            emitter->play(sound);
}

void OssarinTestComponent::update()
{
    // The emptiness check guards play_random_sound, which draws an index from 0 to size minus 1
    // and needs at least one sound.
    if (input::is_pressed(Key(RANDOM_SOUND_KEY)) && !mSounds.empty())
        play_random_sound();
    if (input::is_pressed(Key(SIMPLE_SOUND_KEY)))
        play_simple_sound();
    if (input::is_pressed(Key(STOP_KEY)))
        if (auto* simple = owner().get<audio::SimpleSound>())
            simple->stop_all();
    toggle_pause_on_key();
}

void OssarinTestComponent::paused_update()
{
    // While paused, only the pause key is handled: Enter pauses from update and resumes from here.
    toggle_pause_on_key();
}

void OssarinTestComponent::play_random_sound()
{
    // The size is capped at the largest unsigned before 1 is subtracted, so the upper bound fits
    // random::Unsigned; for example, 3 sounds give a draw from 0 to 2.
    const std::size_t most = std::numeric_limits<unsigned>::max();
    const unsigned last = static_cast<unsigned>(std::min(mSounds.size(), most) - 1);
    const audio::SoundData& sound = mSounds[random::Unsigned(0, last)];
    auto* emitter = owner().get<audio::SoundEmitter>();
    // An entry without a sound can still be drawn, but that press then plays nothing.
    if (!sound.has_sound() || !emitter)
        return;
    if (input::num_locked())
        emitter->play_if_not_playing(sound);
    else
        emitter->play(sound);
}

void OssarinTestComponent::play_simple_sound()
{
    auto* simple = owner().get<audio::SimpleSound>();
    if (!simple)
        return;
    if (input::caps_locked())
        simple->play_if_not_playing();
    else
        simple->play();
}

void OssarinTestComponent::toggle_pause_on_key()
{
    if (input::is_pressed(Key(PAUSE_KEY)))
        space().pause().toggle_pause();
}
