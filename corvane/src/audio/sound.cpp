#include <corvane/audio/sound.h>

#include <corvane/audio/exception.h>

#include "../resource/asset_file.h"

#include <stdexcept>

namespace audio {

namespace {
// The sound library's code for a file it cannot read as a sound.
constexpr int FORMAT_ERROR = 25;
} // namespace

const rtti::Type Sound::TYPE{"Sound", typeid(Sound), nullptr};

void Sound::load(const std::filesystem::path& file)
{
    const Json::Value asset = resource::detail::read_asset(file);
    try {
        mDuration = resource::detail::read_seconds(asset, "duration", file);
    } catch (const std::runtime_error& error) {
        throw FmodError(FORMAT_ERROR, error.what());
    }
}

} // namespace audio
