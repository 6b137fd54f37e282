#pragma once

#include "framework/registration.h"
#include "materials/material_type.h"

#include <cstddef>
#include <vector>

// The ordered list of materials that a building or a crafting table asks for.
struct Recipe : property::Serializable {
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // One slot of a recipe.
    struct RecipeElement : property::Serializable {
        PROPERTY_DECLARE_SERIALIZABLE()

    public:
        MaterialType type = MaterialType::wood;
        bool delivered = false; // not serialised
    };

    // Slots the generator fills: a recipe holds at most this many elements, and a level-n
    // recipe has n of them refined.
    static constexpr std::size_t MAX_SIZE = 4;
    static constexpr int MAX_LEVEL = 4;

    Recipe() = default;
    // The recipe of a level: its first `count` slots, `level` of the four slots refined at
    // random places. Levels beyond 4 and counts beyond 4 are taken as 4.
    Recipe(int level, std::size_t count);

    // Every element delivered; an empty recipe is complete.
    bool is_complete() const;
    // The first element of this type that is still open, or null.
    RecipeElement* find_open(MaterialType type);
    // Clears delivered flags in order and returns their types, stopping once `count` were
    // taken (checked after each taking, so 0 takes one as 1 does).
    std::vector<MaterialType> take_delivered(const unsigned& count);

    std::vector<RecipeElement> mElements;
};
