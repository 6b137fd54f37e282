#include <corvane/collision/collision_table.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace collision::groups {

namespace {

// Bit b of row a: group a meets group b. Filled before any code runs, so that a look-up is a
// plain read.
using Row = std::uint32_t;
static_assert(max_collision_groups <= sizeof(Row) * 8);
constexpr Row all_groups = static_cast<Row>((std::uint64_t{1} << max_collision_groups) - 1);

constexpr std::array<Row, max_collision_groups> everything_meets()
{
    std::array<Row, max_collision_groups> rows{};
    rows.fill(all_groups);
    return rows;
}

constinit std::array<Row, max_collision_groups> table = everything_meets();

void check_group(CollisionGroupHandle group)
{
    if (group.id >= max_collision_groups)
        throw std::out_of_range("collision group " + std::to_string(group.id) + " is beyond the " +
                                std::to_string(max_collision_groups) + " groups");
}

} // namespace

bool collides(CollisionGroupHandle a, CollisionGroupHandle b)
{
    // Ids beyond the table cannot come from data; such colliders meet everything.
    if (a.id >= max_collision_groups || b.id >= max_collision_groups)
        return true;
    return (table[a.id] >> b.id) & 1u;
}

void set_collides(CollisionGroupHandle a, CollisionGroupHandle b, bool collide)
{
    check_group(a);
    check_group(b);
    const auto set = [collide](Row& row, std::uint32_t bit) {
        row = collide ? row | (Row{1} << bit) : row & ~(Row{1} << bit);
    };
    set(table[a.id], b.id);
    set(table[b.id], a.id);
}

void reset()
{
    table = everything_meets();
}

} // namespace collision::groups
