#pragma once

#include <corvane/audio/simple_sound_data.h>

namespace audio {

// A list of sounds that share one set of play settings. List is a container of
// resource::Interface<Sound> (a vector or an array).
template <class List>
struct SoundsData : SimpleSoundData {
    List sounds;
};

} // namespace audio
