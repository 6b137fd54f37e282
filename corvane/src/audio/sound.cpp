#include <corvane/audio/sound.h>

#include <corvane/audio/exception.h>

#include "../resource/asset_file.h"

#include <limits>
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
        mDuration = static_cast<float>(
            resource::detail::read_number(asset, "duration", 0.0, std::numeric_limits<float>::max(), file));
    } catch (const std::runtime_error& error) {
        throw FmodError(FORMAT_ERROR, error.what());
    }
}

} // namespace audio
