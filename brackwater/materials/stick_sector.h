#pragma once

#include <glm/vec2.hpp>

#include <array>

// The four stick directions of a clockwise turn (x right, y up on the stick): right, down,
// left, up. Sector i lies between direction i and the next one, closed at both ends.
inline constexpr std::array<glm::vec2, 4> STICK_TURN_DIRECTIONS{
    glm::vec2(1.0f, 0.0f), glm::vec2(0.0f, -1.0f), glm::vec2(-1.0f, 0.0f), glm::vec2(0.0f, 1.0f)};

// Whether the stick direction lies in the closed sector from `from` to `to` (turning the short
// way). A stick at rest lies in none.
bool stick_in_sector(const glm::vec2& stick, const glm::vec2& from, const glm::vec2& to);
