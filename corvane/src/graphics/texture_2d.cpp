/*
 * Loads a 2D texture asset's width and height. Each is read within 0 to the largest int, so the
 * conversion to int stays in range.
 */
#include <corvane/graphics/texture_2d.h>


#include "../resource/asset_file.h"

#include <limits>

const rtti::Type Texture2D::TYPE{"Texture2D", typeid(Texture2D), nullptr};

void Texture2D::load(const std::filesystem::path& file)
{
    const Json::Value asset = resource::detail::read_asset(file);
    constexpr double largest = std::numeric_limits<int>::max();
    mWidth = static_cast<int>(resource::detail::read_number(asset, "width", 0.0, largest, file));
    mHeight = static_cast<int>(resource::detail::read_number(asset, "height", 0.0, largest, file));
}
