#include <corvane/graphics/model.h>


#include "../resource/asset_file.h"

const rtti::Type Model::TYPE{"Model", typeid(Model), nullptr};

void Model::load(const std::filesystem::path& file)
{
    const Json::Value asset = resource::detail::read_asset(file);
    // Exactly representable counts only, so the conversion below is exact.
    constexpr double largest = 9007199254740992.0;
    mVertexCount = static_cast<std::uint64_t>(resource::detail::read_number(asset, "vertices", 0.0, largest, file));
}
