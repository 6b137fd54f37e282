#include <corvane/collision/collision_table.h>

#include <array>
#include <bitset>
#include <stdexcept>
#include <string>

namespace collision::groups {

namespace {

// Bit b of row a: group a meets group b.
using Table = std::array<std::bitset<max_collision_groups>, max_collision_groups>;

Table& table()
{
    static Table rows = [] {
        Table all;
        for (auto& row : all)
            row.set();
        return all;
    }();
    return rows;
}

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
    return table()[a.id].test(b.id);
}

void set_collides(CollisionGroupHandle a, CollisionGroupHandle b, bool collide)
{
    check_group(a);
    check_group(b);
    table()[a.id].set(b.id, collide);
    table()[b.id].set(a.id, collide);
}

void reset()
{
    for (auto& row : table())
        row.set();
}

} // namespace collision::groups
