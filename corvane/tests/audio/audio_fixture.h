#pragma once

#include <corvane/audio/sound_data.h>
#include <corvane/audio/system.h>
#include <corvane/resource/manager.h>

#include <gtest/gtest.h>

#include <string>

namespace test {

// Sounds from the audio fixtures: "beep" 0.5 s, "boom" 1 s, "click" 0 s, "largest" as long as
// the largest float; "gone" has no file.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resource::manager::load_manifest(CORVANE_TEST_FIXTURES "/audio");
        audio::detail::clear();
    }
    // Before the next test drops the resources the sounds point to.
    void TearDown() override { audio::detail::clear(); }

    static resource::Interface<audio::Sound> sound(const std::string& key)
    {
        return resource::Interface<audio::Sound>(
            static_cast<audio::Sound*>(resource::manager::detail::lookup(audio::Sound::TYPE, key)));
    }
    static audio::SoundData data(const std::string& key, bool looping = false)
    {
        audio::SoundData data;
        data.sound = sound(key);
        data.looping = looping;
        return data;
    }
};

} // namespace test
