#include <corvane/graphics/animation.h>


#include "../resource/asset_file.h"

#include <limits>

namespace graphics::animation {

const rtti::Type Animation::TYPE{"Animation", typeid(Animation), nullptr};

void Animation::load(const std::filesystem::path& file)
{
    const Json::Value asset = resource::detail::read_asset(file);
    mDuration = static_cast<float>(
        resource::detail::read_number(asset, "duration", 0.0, std::numeric_limits<float>::max(), file));
}

} // namespace graphics::animation
