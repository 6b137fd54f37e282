/*
 * Registers Animation's runtime type and loads an animation asset, keeping only its duration, read
 * in seconds from the asset file.
 */
#include <corvane/graphics/animation.h>


#include "../resource/asset_file.h"

namespace graphics::animation {

const rtti::Type Animation::TYPE{"Animation", typeid(Animation), nullptr};

void Animation::load(const std::filesystem::path& file)
{
    const Json::Value asset = resource::detail::read_asset(file);
    mDuration = resource::detail::read_seconds(asset, "duration", file);
}

} // namespace graphics::animation
