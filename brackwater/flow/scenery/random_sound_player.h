#pragma once

#include "framework/registration.h"
#include "framework/resource_types.h"

#include <corvane/audio/sounds_data.h>

#include <vector>

namespace audio {
class SoundEmitter;
}

// A list of sounds with shared settings for its object's sound emitter, kept in the level
// data and shown in the inspector; it plays nothing by itself.
class RandomSoundPlayer : public core::Component {
    RTTI_DECLARE_TYPE(RandomSoundPlayer)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;

    audio::SoundsData<std::vector<resource::Interface<audio::Sound>>> mSounds;
    audio::SoundEmitter* emitter = nullptr; // the object's, from initialize on
};
