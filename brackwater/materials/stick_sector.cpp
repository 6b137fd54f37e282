/*
 * Tests a stick direction by cross-product signs: the stick must lie on from's side of `to`, and
 * on to's side of `from`.
 */
#include "materials/stick_sector.h"

namespace {

float cross(const glm::vec2& u, const glm::vec2& v)
{
    return u.x * v.y - u.y * v.x;
}

} // namespace

bool stick_in_sector(const glm::vec2& stick, const glm::vec2& from, const glm::vec2& to)
{
    if (stick.x == 0.0f && stick.y == 0.0f)
        return false;
    return cross(to, stick) * cross(to, from) >= 0.0f && cross(from, stick) * cross(from, to) >= 0.0f;
}
