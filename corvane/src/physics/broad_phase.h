#pragma once

#include <corvane/collision/aabb.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace phy::detail {

// True when the boxes share a point (faces touching count).
bool overlaps(const collision::AABB& a, const collision::AABB& b);

// Finds which of many boxes may overlap a box without testing every one: a uniform grid,
// hashed by cell, whose cells are about twice the size of a typical box. Boxes far larger
// than a cell, and boxes that are not finite, are kept aside and reported to every query, as
// are all boxes to a query too large (or not finite) for the grid. A few boxes are simply
// all tested, without a grid.
//
// Boxes are numbered by the caller, 0 to count - 1. A query reports each box at most once,
// in no particular order.
class BroadPhase {
public:
    // Forgets everything and files boxes[i] under number i.
    void build(const std::vector<collision::AABB>& boxes);
    // Files box number `index` anew (what it stands for moved); the old filing is dropped.
    void move(std::size_t index, const collision::AABB& box);
    // The box filed under a number.
    const collision::AABB& box(std::size_t index) const { return mBoxes[index]; }

    // Appends to `found` the number of every box that may overlap `box`.
    void query(const collision::AABB& box, std::vector<std::size_t>& found);
    // Appends every pair of boxes that may overlap each other, once, the lower number first;
    // right after build, before any move.
    void pairs(std::vector<std::pair<std::size_t, std::size_t>>& found);

private:
    struct CellRange {
        std::int32_t low[3];
        std::int32_t high[3];
        bool fits; // false: too many cells (or not finite) for the grid
    };
    // One filing of a box in a cell; the cell's filings form a list.
    struct Entry {
        std::uint32_t box;
        std::uint32_t next;
    };
    struct Cell {
        std::int32_t x, y, z;
        std::uint32_t first; // none: empty slot
    };

    CellRange cells_of(const collision::AABB& box) const;
    void file(std::uint32_t index);
    void file_in(std::int32_t x, std::int32_t y, std::int32_t z, std::uint32_t index);
    const Cell* find(std::int32_t x, std::int32_t y, std::int32_t z) const;
    // Doubles the table, keeping its cells.
    void grow_table();
    bool first_visit(std::uint32_t index);

    bool mUnfiled = false; // few boxes: no grid, every query reports all
    float mCellSize = 1.0f;
    std::vector<collision::AABB> mBoxes;
    std::vector<bool> mAside;
    std::vector<std::uint32_t> mAsideList;
    std::vector<Entry> mEntries;
    std::vector<Cell> mTable; // open addressing, a power of two long
    std::size_t mUsedCells = 0;
    // Per box: the query that last reported it.
    std::vector<std::uint32_t> mSeen;
    std::uint32_t mQuery = 0;
    std::vector<float> mSizes; // scratch of build
    // The order of the last sweep, kept because it is nearly right for the next, and each
    // box's left side as the sweep sees it.
    std::vector<std::uint32_t> mSweep;
    std::vector<float> mSweepLeft;
};

} // namespace phy::detail
