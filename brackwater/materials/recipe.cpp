/*
 * Builds recipes from a level and a size, and tracks which of their elements were delivered. The
 * constructor fills four slots, refines some of them through a shuffled order, and then keeps a
 * prefix; the other methods scan mElements in order.
 */
#include "materials/recipe.h"

#include <corvane/random/random.h>

#include <algorithm>
#include <array>
#include <numeric>

PROPERTY_REGISTER(Recipe::RecipeElement)
{
    property::add_property(Recipe::RecipeElement::PROPERTIES, "type", &Recipe::RecipeElement::type);
}

PROPERTY_REGISTER(Recipe)
{
    property::add_property(Recipe::PROPERTIES, "mElements", &Recipe::mElements);
}

Recipe::Recipe(int level, std::size_t count)
{
    // Level 0 always asks for these raw types. Any other level, negative ones included, redraws
    // each slot from random::Int(0, 2).
    std::array<MaterialType, MAX_SIZE> slots{MaterialType::wood, MaterialType::stone, MaterialType::clay,
                                             MaterialType::wood};
    if (level != 0)
        for (MaterialType& slot : slots)
            slot = MaterialType(static_cast<std::uint32_t>(random::Int(0, 2)));

    // Shuffled at every level, level 0 included, so each recipe draws the same amount.
    std::array<std::size_t, MAX_SIZE> order{};
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::shuffle(order.begin(), order.end(), random::get_generator());

    // Clamped so that no data can make the generator reach past its four slots.
    const int refined = std::clamp(level, 0, MAX_LEVEL);
    for (int i = 0; i < refined; ++i) {
        // The first `refined` entries of the shuffled order pick distinct slots. For example,
        // level 2 with order {3,0,2,1} refines slots 3 and 0, so wood (0) becomes refined_wood
        // (3). A negative level refines none.
        MaterialType& slot = slots[order[static_cast<std::size_t>(i)]];
        slot = MaterialType(slot.value + MATERIAL_REFINED_OFFSET);
    }

    // Refining covers all four slots before the prefix is kept, so a short recipe may hold fewer
    // refined elements than its level.
    const std::size_t kept = std::min(count, MAX_SIZE);
    mElements.resize(kept);
    for (std::size_t i = 0; i < kept; ++i)
        mElements[i].type = slots[i];
}

bool Recipe::is_complete() const
{
    return std::all_of(mElements.begin(), mElements.end(), [](const RecipeElement& e) { return e.delivered; });
}

Recipe::RecipeElement* Recipe::find_open(MaterialType type)
{
    // With duplicate types, such as the two wood slots of level 0, the earlier slot is returned
    // first.
    for (RecipeElement& element : mElements)
        if (element.type == type && !element.delivered)
            return &element;
    return nullptr;
}

std::vector<MaterialType> Recipe::take_delivered(const unsigned& count)
{
    std::vector<MaterialType> taken;
    for (RecipeElement& element : mElements) {
        if (!element.delivered)
            continue;
        taken.push_back(element.type);
        element.delivered = false;
        if (taken.size() >= count)
            break;
    }
    return taken;
}
