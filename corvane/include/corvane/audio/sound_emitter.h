#pragma once

#include <corvane/audio/sound_source.h>
#include <corvane/core/component.h>
#include <corvane/property/property_vector.h>

namespace audio {

// Plays sounds for its object. A positional emitter is heard from the object's position.
class CORVANE_API SoundEmitter : public core::Component, public SoundSource {
    RTTI_DECLARE_TYPE(SoundEmitter)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void shutdown() override { release(); }

    bool positional() const { return mPositional; }
    void positional(bool positional) { mPositional = positional; }

public: // properties, read and written by level data
    bool mPositional = true;
};

} // namespace audio
