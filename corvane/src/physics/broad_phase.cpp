#include "broad_phase.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/common.hpp>

namespace phy::detail {

namespace {

// A box spanning more cells than this along an axis is kept aside.
constexpr std::int64_t max_span = 4;
// A query covering more cells than this looks at every box instead.
constexpr std::int64_t max_query_cells = 512;
// Cell coordinates stay within this, so far-off boxes share the outermost cells.
constexpr float max_cell = 1e9f;
// Cells are never smaller than this, whatever the boxes (points included).
constexpr float min_cell_size = 1e-3f;
// Nor larger than this, so that every finite box lies a finite number of cells from the
// origin: boxes of any size up to the float's largest are filed or kept aside, never lost.
constexpr float max_cell_size = 1e30f;
// Up to this many boxes, every query reports every box: testing them all costs less than
// keeping a grid.
constexpr std::size_t max_unfiled = 64;
constexpr std::uint32_t none = UINT32_MAX;
// Boxes looked at to size and place the cells, at most about.
constexpr std::size_t median_sample = 256;
// Filings of moved boxes kept before the grid is filed anew, at the least.
constexpr std::size_t min_moved = 64;

// The middle value; reorders the values.
float median_of(std::vector<float>& values)
{
    if (values.empty())
        return 0.0f;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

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
    return truncated - static_cast<std::int32_t>(clamped < static_cast<float>(truncated));
}

std::size_t hash(std::int32_t x, std::int32_t y, std::int32_t z)
{
    const auto h = static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) * 0x9E3779B97F4A7C15ull ^
                   static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) * 0xC2B2AE3D27D4EB4Full ^
                   static_cast<std::uint64_t>(static_cast<std::uint32_t>(z)) * 0x165667B19E3779F9ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

} // namespace

void BroadPhase::build(std::vector<collision::AABB>& boxes)
{
    mBoxes.swap(boxes);
    const std::size_t count = mBoxes.size();
    mAside.assign(count, false);
    mAsideList.clear();
    mEntries.clear();
    forget_moves();
    mSeen.assign(count, 0);
    mTaken.resize(count + 1);
    mQuery = 0;
    mUnfiled = count <= max_unfiled;
    if (mUnfiled) {
        mAllFinite = std::all_of(mBoxes.begin(), mBoxes.end(), is_finite);
        return;
    }

    // Cells twice the median box: most boxes then sit in one to eight cells. A sample of the
    // boxes tells the median well enough.
    const std::size_t stride = std::max<std::size_t>(1, count / median_sample);
    mSizes.clear();
    for (std::size_t i = 0; i < count; i += stride)
        if (is_finite(mBoxes[i])) {
            const glm::vec3 size = mBoxes[i].max - mBoxes[i].min;
            mSizes.push_back(std::max(size.x, std::max(size.y, size.z)));
        }
    // Cells twice the size of huge boxes would be infinite, and the cells of every box not a number.
    const float cell_size = 2.0f * median_of(mSizes);
    mCellSize = cell_size < max_cell_size ? std::max(cell_size, min_cell_size) : max_cell_size;
    // A typical box sits in the middle of its cell: boxes standing on one floor would otherwise
    // all cross the cell border at its height, and be filed twice as often.
    for (int axis = 0; axis < 3; ++axis) {
        mSizes.clear();
        for (std::size_t i = 0; i < count; i += stride)
            if (is_finite(mBoxes[i]))
                mSizes.push_back((mBoxes[i].min[axis] + mBoxes[i].max[axis]) * 0.5f);
        mOrigin[axis] = median_of(mSizes) - 0.5f * mCellSize;
    }
    file_all();
}

void BroadPhase::reserve(std::size_t count)
{
    // A box sits in a few cells; a moved one is filed again in as many.
    constexpr std::size_t filings_per_box = 8;
    mBoxes.reserve(count);
    mAside.reserve(count);
    mAsideList.reserve(count);
    mSeen.reserve(count);
    mTaken.reserve(count + 1);
    mLowCell.reserve(count);
    mCrowded.reserve(count * filings_per_box);
    mPairsTaken.reserve(count * filings_per_box);
    mMovedBox.reserve(count);
    mSizes.reserve(std::min(count, median_sample + 1));
    mEntries.reserve(count * filings_per_box);
    mFilings.reserve(count * filings_per_box);
    mMoved.reserve(count * filings_per_box);
    mMovedBuckets.reserve(count * filings_per_box);
}

void BroadPhase::move(std::size_t index, const collision::AABB& box)
{
    mBoxes[index] = box;
    if (mUnfiled || mAside[index])
        return;
    // Queries now take the box from the moved filings or the ones aside.
    mMovedBox[index] = 1;
    mAnyMoved = true;
    const CellRange range = cells_of(box);
    if (too_wide(range)) {
        mAside[index] = true;
        mAsideList.push_back(static_cast<std::uint32_t>(index));
        return;
    }
    // Old filings only cost a test; once there are many, filing all anew costs less.
    if (mMoved.size() > std::max(min_moved, mBoxes.size())) {
        file_all();
        return;
    }
    for_each_cell(range, [&](std::uint32_t bucket) {
        if (mMovedFirst[bucket] == none)
            mMovedBuckets.push_back(bucket);
        mMoved.push_back({static_cast<std::uint32_t>(index), mMovedFirst[bucket]});
        mMovedFirst[bucket] = static_cast<std::uint32_t>(mMoved.size() - 1);
    });
}

BroadPhase::CellRange BroadPhase::cells_of(const collision::AABB& box) const
{
    CellRange range{};
    if (!is_finite(box))
        return range;
    const float inverse = 1.0f / mCellSize;
    std::int64_t cells = 1;
    for (int axis = 0; axis < 3; ++axis) {
        range.low[axis] = cell_of((box.min[axis] - mOrigin[axis]) * inverse);
        range.high[axis] = cell_of((box.max[axis] - mOrigin[axis]) * inverse);
        // Counted no further than the limit: three spans of far-off corners overflow.
        const std::int64_t span = static_cast<std::int64_t>(range.high[axis]) - range.low[axis] + 1;
        cells = std::min(cells * span, max_query_cells + 1);
    }
    range.fits = cells <= max_query_cells;
    return range;
}

bool BroadPhase::too_wide(const CellRange& range)
{
    if (!range.fits)
        return true;
    for (int axis = 0; axis < 3; ++axis)
        if (static_cast<std::int64_t>(range.high[axis]) - range.low[axis] + 1 > max_span)
            return true;
    return false;
}

std::uint32_t BroadPhase::bucket_of(std::int32_t x, std::int32_t y, std::int32_t z) const
{
    return static_cast<std::uint32_t>(hash(x, y, z) & (mBucketEnd.size() - 1));
}

void BroadPhase::file_all()
{
    forget_moves();
    mMovedBox.assign(mBoxes.size(), 0);
    mAnyMoved = false;
    // Buckets outnumber the boxes, so few cells share one. Kept from frame to frame, so that a
    // steady frame allocates nothing.
    std::size_t buckets = 16;
    while (buckets < mBoxes.size() * 2)
        buckets *= 2;
    mBucketEnd.assign(buckets, 0);
    // Only grown: the step's grid and the collision pass's differ in size, and the entries of
    // buckets not in use stay empty.
    if (mMovedFirst.size() < buckets)
        mMovedFirst.resize(buckets, none);
    mFilings.clear();
    mLowCell.resize(mBoxes.size());
    for (std::size_t i = 0; i < mBoxes.size(); ++i) {
        if (mAside[i])
            continue;
        const auto index = static_cast<std::uint32_t>(i);
        const CellRange range = cells_of(mBoxes[i]);
        if (too_wide(range)) {
            mAside[i] = true;
            mAsideList.push_back(index);
            continue;
        }
        for (int axis = 0; axis < 3; ++axis)
            mLowCell[i][axis] = range.low[axis];
        for_each_cell(range, [&](std::uint32_t bucket) {
            ++mBucketEnd[bucket];
            mFilings.push_back({bucket, index});
        });
    }
    // Counting sort: each bucket's filings in the order of the boxes, buckets one after another
    // (so a box's filings in one bucket follow each other). The buckets where pairs may be are
    // listed on the way, without a branch for each.
    if (mCrowded.size() < buckets + 1)
        mCrowded.resize(buckets + 1);
    mCrowdedCount = 0;
    std::uint32_t total = 0;
    for (std::uint32_t bucket = 0; bucket < buckets; ++bucket) {
        const std::uint32_t size = mBucketEnd[bucket];
        mBucketEnd[bucket] = total;
        total += size;
        mCrowded[mCrowdedCount] = bucket;
        mCrowdedCount += size >= 2;
    }
    mEntries.resize(total);
    for (const Filing& filing : mFilings)
        mEntries[mBucketEnd[filing.bucket]++] = {filing.box};
}

void BroadPhase::forget_moves()
{
    for (const std::uint32_t bucket : mMovedBuckets)
        mMovedFirst[bucket] = none;
    mMovedBuckets.clear();
    mMoved.clear();
}

bool BroadPhase::first_visit(std::uint32_t index)
{
    if (mSeen[index] == mQuery)
        return false;
    mSeen[index] = mQuery;
    return true;
}

void BroadPhase::query(const collision::AABB& box, std::vector<std::uint32_t>& found)
{
    if (mUnfiled) {
        const bool everything = !is_finite(box);
        if (mAllFinite && !everything) {
            for (std::uint32_t index = 0; index < mBoxes.size(); ++index)
                if (overlaps(mBoxes[index], box))
                    found.push_back(index);
            return;
        }
        for (std::uint32_t index = 0; index < mBoxes.size(); ++index)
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
        for (std::uint32_t index = 0; index < mBoxes.size(); ++index)
            if (first_visit(index))
                found.push_back(index);
        return;
    }
    // Each filing is taken or not without a branch: in a large scene which ones a query takes
    // cannot be foretold.
    std::size_t taken = 0;
    for_each_cell(range, [&](std::uint32_t bucket) {
        const std::uint32_t end = bucket_end(bucket);
        for (std::uint32_t entry = bucket_begin(bucket); entry < end; ++entry) {
            const std::uint32_t index = mEntries[entry].box;
            // A moved box's old filings are passed by: mBoxes holds where it is now.
            const std::uint32_t seen = mSeen[index];
            const bool overlapping = overlaps(mBoxes[index], box);
            const bool take = !(mAnyMoved & (mMovedBox[index] != 0)) & overlapping & (seen != mQuery);
            mSeen[index] = seen ^ ((seen ^ mQuery) & (0u - static_cast<std::uint32_t>(take)));
            mTaken[taken] = index;
            taken += take;
        }
        if (mMoved.empty())
            return;
        for (std::uint32_t moved = mMovedFirst[bucket]; moved != none; moved = mMoved[moved].next) {
            const std::uint32_t index = mMoved[moved].box;
            if (first_visit(index) && overlaps(mBoxes[index], box))
                found.push_back(index);
        }
    });
    found.insert(found.end(), mTaken.begin(), mTaken.begin() + static_cast<std::ptrdiff_t>(taken));
}

} // namespace phy::detail

namespace phy::detail {

void BroadPhase::pairs(std::vector<std::pair<std::uint32_t, std::uint32_t>>& found)
{
    const std::size_t count = mBoxes.size();
    if (mUnfiled) {
        // Few boxes: every pair is looked at. Boxes that are not finite meet every other box.
        for (std::uint32_t a = 0; a < count; ++a)
            for (std::uint32_t b = a + 1; b < count; ++b)
                if ((!mAllFinite && (!is_finite(mBoxes[a]) || !is_finite(mBoxes[b]))) || overlaps(mBoxes[a], mBoxes[b]))
                    found.emplace_back(a, b);
        return;
    }
    for (const std::uint32_t a : mAsideList)
        for (std::uint32_t b = 0; b < count; ++b)
            if (b != a && !(mAside[b] && b < a))
                found.emplace_back(std::min(a, b), std::max(a, b));
    // Each pair is taken or not without a branch, as in a query.
    std::size_t taken = 0;
    for (std::size_t crowded = 0; crowded < mCrowdedCount; ++crowded) {
        const std::uint32_t bucket = mCrowded[crowded];
        const std::uint32_t end = bucket_end(bucket);
        const std::uint32_t begin = bucket_begin(bucket);
        const std::size_t room = taken + static_cast<std::size_t>(end - begin) * (end - begin - 1) / 2;
        if (mPairsTaken.size() < room)
            mPairsTaken.resize(std::max(room, mPairsTaken.capacity()));
        // The bucket's pairs (p, q), p < q, in one loop: the lengths of a loop per p could not
        // be foretold.
        const std::size_t count_here = room - taken;
        std::uint32_t p = begin;
        std::uint32_t q = begin + 1;
        for (std::size_t n = 0; n < count_here; ++n) {
            const std::uint32_t a = mEntries[p].box;
            const std::uint32_t b = mEntries[q].box;
            // A box filed twice in a bucket (two of its cells share it) pairs once, from its first.
            const bool first_of_a = (p == begin) | (mEntries[p - static_cast<std::uint32_t>(p > begin)].box != a);
            // Two boxes may share several cells: the pair belongs to the bucket of the cell of
            // the corner where their overlap begins, a cell both are filed in. That cell is
            // the larger of their first cells along each axis, as cells grow with places.
            const std::array<std::int32_t, 3>& low = mLowCell[a];
            const std::array<std::int32_t, 3>& other_low = mLowCell[b];
            const bool own = bucket_of(std::max(low[0], other_low[0]), std::max(low[1], other_low[1]),
                                       std::max(low[2], other_low[2])) == bucket;
            const bool overlapping = overlaps(mBoxes[a], mBoxes[b]);
            const bool take = first_of_a & (b != a) & (mEntries[q - 1].box != b) & overlapping & own;
            mPairsTaken[taken] = {std::min(a, b), std::max(a, b)};
            taken += take;
            // On to (p, q + 1), or to (p + 1, p + 2) past the end.
            const std::uint32_t next_q = q + 1;
            const auto next_p = static_cast<std::uint32_t>(next_q == end);
            p += next_p;
            q = next_q + next_p * (p + 1 - next_q);
        }
    }
    found.insert(found.end(), mPairsTaken.begin(), mPairsTaken.begin() + static_cast<std::ptrdiff_t>(taken));
}

} // namespace phy::detail
