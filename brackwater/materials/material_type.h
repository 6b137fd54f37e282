#pragma once

#include "framework/reflective_enum.h"

// The six goods of the economy. Each raw type n (0 to 2) has its refined type at n + 3.
REFLECTIVE_ENUM(MaterialType, wood, stone, clay, refined_wood, refined_stone, refined_clay);

// The number that turns a raw type into its refined type.
inline constexpr std::uint32_t MATERIAL_REFINED_OFFSET = 3;
