#include "flow/scenery/flag_cloth.h"

RTTI_DEFINE_TYPE(FlagCloth, graphics::ClothRenderable);
PROPERTY_REGISTER(FlagCloth)
{
    property::add_base_class<FlagCloth, graphics::ClothRenderable>(FlagCloth::PROPERTIES, "ClothRenderable");
}

void FlagCloth::constructor()
{
    ClothRenderable::constructor();
    unpin_all();
    // A coarser grid than the ties ask for keeps the ties it has.
    const std::size_t side = resolution();
    for (const auto& [row, column] : PINNED)
        if (row < side && column < side)
            particle(row, column).pin();
}
