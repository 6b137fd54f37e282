#pragma once

#include "framework/registration.h"

#include <corvane/graphics/cloth_renderable.h>

#include <array>
#include <cstddef>
#include <utility>

// A cloth flag: the engine's cloth, five units across, held only by eight particles of its
// top row (two groups of four, where the flag is tied to its pole). Its data and inspector
// are the cloth's own.
class FlagCloth : public graphics::ClothRenderable {
    RTTI_DECLARE_TYPE(FlagCloth)

public:
    // The cloth's list stands in for this one: registered, never read.
    static property::PropertyVector PROPERTIES;

    static constexpr float CLOTH_SIZE = 5.0f;
    // (row, column) of each particle that stays fixed.
    static constexpr std::array<std::pair<std::size_t, std::size_t>, 8> PINNED{
        {{0, 10}, {0, 11}, {0, 12}, {0, 13}, {0, 38}, {0, 39}, {0, 40}, {0, 41}}};

    FlagCloth() : ClothRenderable(CLOTH_SIZE) {}

    // Builds the cloth, then pins the particles of PINNED that the grid has.
    void constructor() override;
};
