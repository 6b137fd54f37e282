#include "broad_phase.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>

namespace phy::detail {

namespace {

constexpr std::uint32_t none = UINT32_MAX;
// A box spanning more cells than this along an axis is kept aside.
constexpr std::int64_t max_span = 4;
// A query covering more cells than this looks at every box instead.
constexpr std::int64_t max_query_cells = 512;
// Cell coordinates stay within this, so far-off boxes share the outermost cells.
constexpr float max_cell = 1e9f;
// Cells are never smaller than this, whatever the boxes (points included).
constexpr float min_cell_size = 1e-3f;
// Up to this many boxes, every query reports every box: testing them all costs less than
// keeping a grid.
constexpr std::size_t max_unfiled = 64;

bool is_finite(const collision::AABB& box)
{
    for (int axis = 0; axis < 3; ++axis)
        if (!std::isfinite(box.min[axis]) || !std::isfinite(box.max[axis]))
            return false;
    return true;
}

// The cell of a coordinate already divided by the cell size (floor, without a library call).
std::int32_t cell_of(float scaled)
{
    const float clamped = std::clamp(scaled, -max_cell, max_cell);
    const auto truncated = static_cast<std::int32_t>(clamped);
    return clamped < static_cast<float>(truncated) ? truncated - 1 : truncated;
}

std::size_t hash(std::int32_t x, std::int32_t y, std::int32_t z)
{
    const auto h = static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) * 0x9E3779B97F4A7C15ull ^
                   static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) * 0xC2B2AE3D27D4EB4Full ^
                   static_cast<std::uint64_t>(static_cast<std::uint32_t>(z)) * 0x165667B19E3779F9ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

} // namespace

bool overlaps(const collision::AABB& a, const collision::AABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
        if (a.max[axis] < b.min[axis] || b.max[axis] < a.min[axis])
            return false;
    return true;
}

void BroadPhase::build(const std::vector<collision::AABB>& boxes)
{
    mBoxes = boxes;
    const std::size_t count = boxes.size();
    mAside.assign(count, false);
    mAsideList.clear();
    mEntries.clear();
    mSeen.assign(count, 0);
    mQuery = 0;
    mUnfiled = count <= max_unfiled;
    if (mUnfiled)
        return;

    // Cells twice the median box: most boxes then sit in one to eight cells.
    mSizes.clear();
    for (const collision::AABB& box : boxes)
        if (is_finite(box)) {
            const glm::vec3 size = box.max - box.min;
            mSizes.push_back(std::max(size.x, std::max(size.y, size.z)));
        }
    float median = 0.0f;
    if (!mSizes.empty()) {
        const auto middle = mSizes.begin() + static_cast<std::ptrdiff_t>(mSizes.size() / 2);
        std::nth_element(mSizes.begin(), middle, mSizes.end());
        median = *middle;
    }
    mCellSize = std::max(2.0f * median, min_cell_size);

    // Kept from frame to frame, so that a steady frame allocates nothing.
    std::size_t size = 16;
    while (size < count * 4)
        size *= 2;
    if (mTable.size() < size)
        mTable.assign(size, Cell{0, 0, 0, none});
    else
        std::fill(mTable.begin(), mTable.end(), Cell{0, 0, 0, none});
    mUsedCells = 0;
    for (std::size_t i = 0; i < count; ++i)
        file(static_cast<std::uint32_t>(i));
}

void BroadPhase::move(std::size_t index, const collision::AABB& box)
{
    mBoxes[index] = box;
    if (mUnfiled)
        return;
    // The old filings stay in their cells; queries test the current box, so they only cost.
    if (!mAside[index])
        file(static_cast<std::uint32_t>(index));
}

BroadPhase::CellRange BroadPhase::cells_of(const collision::AABB& box) const
{
    CellRange range{};
    if (!is_finite(box))
        return range;
    const float inverse = 1.0f / mCellSize;
    std::int64_t cells = 1;
    for (int axis = 0; axis < 3; ++axis) {
        range.low[axis] = cell_of(box.min[axis] * inverse);
        range.high[axis] = cell_of(box.max[axis] * inverse);
        cells *= static_cast<std::int64_t>(range.high[axis]) - range.low[axis] + 1;
    }
    range.fits = cells <= max_query_cells;
    return range;
}

void BroadPhase::file(std::uint32_t index)
{
    const CellRange range = cells_of(mBoxes[index]);
    bool aside = !range.fits;
    for (int axis = 0; axis < 3 && !aside; ++axis)
        aside = static_cast<std::int64_t>(range.high[axis]) - range.low[axis] + 1 > max_span;
    if (aside) {
        mAside[index] = true;
        mAsideList.push_back(index);
        return;
    }
    for (std::int32_t x = range.low[0]; x <= range.high[0]; ++x)
        for (std::int32_t y = range.low[1]; y <= range.high[1]; ++y)
            for (std::int32_t z = range.low[2]; z <= range.high[2]; ++z)
                file_in(x, y, z, index);
}

void BroadPhase::file_in(std::int32_t x, std::int32_t y, std::int32_t z, std::uint32_t index)
{
    // At most half full, so probes stay short.
    if ((mUsedCells + 1) * 2 > mTable.size())
        grow_table();
    const std::size_t mask = mTable.size() - 1;
    std::size_t slot = hash(x, y, z) & mask;
    while (mTable[slot].first != none && (mTable[slot].x != x || mTable[slot].y != y || mTable[slot].z != z))
        slot = (slot + 1) & mask;
    Cell& cell = mTable[slot];
    if (cell.first == none) {
        cell.x = x;
        cell.y = y;
        cell.z = z;
        ++mUsedCells;
    }
    mEntries.push_back({index, cell.first});
    cell.first = static_cast<std::uint32_t>(mEntries.size() - 1);
}

const BroadPhase::Cell* BroadPhase::find(std::int32_t x, std::int32_t y, std::int32_t z) const
{
    const std::size_t mask = mTable.size() - 1;
    for (std::size_t slot = hash(x, y, z) & mask;; slot = (slot + 1) & mask) {
        const Cell& cell = mTable[slot];
        if (cell.first == none)
            return nullptr;
        if (cell.x == x && cell.y == y && cell.z == z)
            return &cell;
    }
}

void BroadPhase::grow_table()
{
    const std::size_t size = mTable.size() * 2;
    std::vector<Cell> old;
    old.swap(mTable);
    mTable.assign(size, Cell{0, 0, 0, none});
    const std::size_t mask = size - 1;
    for (const Cell& cell : old) {
        if (cell.first == none)
            continue;
        std::size_t slot = hash(cell.x, cell.y, cell.z) & mask;
        while (mTable[slot].first != none)
            slot = (slot + 1) & mask;
        mTable[slot] = cell;
    }
}

bool BroadPhase::first_visit(std::uint32_t index)
{
    if (mSeen[index] == mQuery)
        return false;
    mSeen[index] = mQuery;
    return true;
}

void BroadPhase::query(const collision::AABB& box, std::vector<std::size_t>& found)
{
    if (mUnfiled) {
        const bool everything = !is_finite(box);
        for (std::size_t index = 0; index < mBoxes.size(); ++index)
            if (everything || !is_finite(mBoxes[index]) || overlaps(mBoxes[index], box))
                found.push_back(index);
        return;
    }
    if (++mQuery == 0) {
        std::fill(mSeen.begin(), mSeen.end(), 0u);
        mQuery = 1;
    }
    for (std::uint32_t index : mAsideList)
        if (first_visit(index))
            found.push_back(index);
    const CellRange range = cells_of(box);
    if (!range.fits) {
        for (std::size_t index = 0; index < mBoxes.size(); ++index)
            if (first_visit(static_cast<std::uint32_t>(index)))
                found.push_back(index);
        return;
    }
    for (std::int32_t x = range.low[0]; x <= range.high[0]; ++x)
        for (std::int32_t y = range.low[1]; y <= range.high[1]; ++y)
            for (std::int32_t z = range.low[2]; z <= range.high[2]; ++z) {
                const Cell* cell = find(x, y, z);
                if (!cell)
                    continue;
                for (std::uint32_t entry = cell->first; entry != none; entry = mEntries[entry].next) {
                    const std::uint32_t index = mEntries[entry].box;
                    if (first_visit(index) && overlaps(mBoxes[index], box))
                        found.push_back(index);
                }
            }
}

} // namespace phy::detail

namespace phy::detail {

void BroadPhase::pairs(std::vector<std::pair<std::size_t, std::size_t>>& found)
{
    const std::size_t count = mBoxes.size();
    if (mUnfiled) {
        // A sweep along x over boxes sorted by their left side. Boxes move little from one
        // call to the next, so the last order is nearly right and an insertion sort mends it.
        if (mSweep.size() != count) {
            mSweep.clear();
            for (std::size_t i = 0; i < count; ++i)
                mSweep.push_back(static_cast<std::uint32_t>(i));
        }
        // Boxes that are not finite meet every other box, and stay out of the sweep.
        mSweepLeft.clear();
        for (const collision::AABB& box : mBoxes)
            mSweepLeft.push_back(is_finite(box) ? box.min.x : -std::numeric_limits<float>::infinity());
        for (std::size_t i = 1; i < count; ++i) {
            const std::uint32_t moving = mSweep[i];
            const float x = mSweepLeft[moving];
            std::size_t j = i;
            for (; j > 0 && mSweepLeft[mSweep[j - 1]] > x; --j)
                mSweep[j] = mSweep[j - 1];
            mSweep[j] = moving;
        }
        for (std::uint32_t a = 0; a < count; ++a)
            if (!is_finite(mBoxes[a]))
                for (std::uint32_t b = 0; b < count; ++b)
                    if (b != a && (is_finite(mBoxes[b]) || a < b))
                        found.emplace_back(std::min(a, b), std::max(a, b));
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t a = mSweep[i];
            if (mSweepLeft[a] == -std::numeric_limits<float>::infinity() && !is_finite(mBoxes[a]))
                continue;
            for (std::size_t j = i + 1; j < count; ++j) {
                const std::uint32_t b = mSweep[j];
                if (mBoxes[b].min.x > mBoxes[a].max.x)
                    break;
                if (overlaps(mBoxes[a], mBoxes[b]))
                    found.emplace_back(std::min(a, b), std::max(a, b));
            }
        }
        return;
    }
    for (const std::uint32_t a : mAsideList)
        for (std::uint32_t b = 0; b < count; ++b)
            if (b != a && !(mAside[b] && b < a))
                found.emplace_back(std::min(a, b), std::max(a, b));
    const float inverse = 1.0f / mCellSize;
    for (const Cell& cell : mTable) {
        if (cell.first == none)
            continue;
        for (std::uint32_t p = cell.first; p != none; p = mEntries[p].next)
            for (std::uint32_t q = mEntries[p].next; q != none; q = mEntries[q].next) {
                const std::uint32_t a = mEntries[p].box;
                const std::uint32_t b = mEntries[q].box;
                if (a == b || !overlaps(mBoxes[a], mBoxes[b]))
                    continue;
                // Two boxes may share several cells: the pair belongs to the cell of the corner
                // where their overlap begins.
                const glm::vec3 corner = glm::max(mBoxes[a].min, mBoxes[b].min);
                if (cell_of(corner.x * inverse) == cell.x && cell_of(corner.y * inverse) == cell.y &&
                    cell_of(corner.z * inverse) == cell.z)
                    found.emplace_back(std::min(a, b), std::max(a, b));
            }
    }
}

} // namespace phy::detail
