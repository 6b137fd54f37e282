#pragma once

#include <corvane/collision/aabb.h>

#include <glm/vec3.hpp>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace phy::detail {

// True when the boxes share a point (faces touching count).
inline bool overlaps(const collision::AABB& a, const collision::AABB& b)
{
#if defined(__SSE2__)
    // Both boxes' sides in two compares of four lanes, without a branch for each side: in a
    // large scene which side parts two boxes cannot be foretold. The loads stay within each
    // box: [min.x, min.y, min.z, max.x] and [min.z, max.x, max.y, max.z].
    static_assert(sizeof(collision::AABB) == 6 * sizeof(float));
    const __m128 a_low = _mm_loadu_ps(&a.min.x);
    const __m128 a_high = _mm_loadu_ps(&a.min.z);
    const __m128 b_low = _mm_loadu_ps(&b.min.x);
    const __m128 b_high = _mm_loadu_ps(&b.min.z);
    // Lanes 1 to 3: a.max is not below b.min, then b.max is not below a.min.
    const __m128 b_min_under_a_max = _mm_shuffle_ps(b_low, b_low, _MM_SHUFFLE(2, 1, 0, 0));
    const __m128 a_min_under_b_max = _mm_shuffle_ps(a_low, a_low, _MM_SHUFFLE(2, 1, 0, 0));
    const int a_reaches = _mm_movemask_ps(_mm_cmpnlt_ps(a_high, b_min_under_a_max));
    const int b_reaches = _mm_movemask_ps(_mm_cmpnlt_ps(b_high, a_min_under_b_max));
    return (a_reaches & b_reaches & 0b1110) == 0b1110;
#else
    return !((a.max.x < b.min.x) | (b.max.x < a.min.x) | (a.max.y < b.min.y) | (b.max.y < a.min.y) |
             (a.max.z < b.min.z) | (b.max.z < a.min.z));
#endif
}

// Finds which of many boxes may overlap a box without testing every one: a uniform grid
// whose cells are about twice the size of a typical box, hashed into buckets that each hold
// their filings side by side (sorted by bucket when built). Boxes far larger than a cell, and boxes that are not finite, are kept
// aside and reported to every query, as are all boxes to a query too large (or not finite)
// for the grid. Boxes moved after the build are filed in lists of their own per bucket. A few
// boxes are simply all tested, without a grid.
//
// Boxes are numbered by the caller, 0 to count - 1. A query reports each box at most once,
// in no particular order.
class BroadPhase {
public:
    // Forgets everything and files boxes[i] under number i. Takes the boxes without a copy:
    // `boxes` is left holding the memory of the former ones, to be filled anew.
    void build(std::vector<collision::AABB>& boxes);
    // Makes room for `count` boxes, so that builds up to that many allocate nothing.
    void reserve(std::size_t count);
    // Files box number `index` anew (what it stands for moved); the old filing is dropped.
    void move(std::size_t index, const collision::AABB& box);
    // The box filed under a number.
    const collision::AABB& box(std::size_t index) const { return mBoxes[index]; }

    // Appends to `found` the number of every box that may overlap `box`.
    void query(const collision::AABB& box, std::vector<std::uint32_t>& found);
    // Appends every pair of boxes that may overlap each other, once, the lower number first;
    // right after build, before any move.
    void pairs(std::vector<std::pair<std::uint32_t, std::uint32_t>>& found);

private:
    struct CellRange {
        std::int32_t low[3];
        std::int32_t high[3];
        bool fits; // false: too many cells (or not finite) for the grid
    };
    // One filing of a box in a cell: the box's number only, so that the grid of many boxes
    // stays small enough for the processor's caches. Cells of a bucket may differ (hashes
    // collide); a box's filings in one bucket follow each other.
    struct Entry {
        std::uint32_t box;
    };
    // A filing of a moved box; a bucket's such filings form a list.
    struct MovedEntry {
        std::uint32_t box;
        std::uint32_t next;
    };
    struct Filing {
        std::uint32_t bucket;
        std::uint32_t box;
    };

    CellRange cells_of(const collision::AABB& box) const;
    static bool too_wide(const CellRange& range);
    // Files every box that is not aside into the buckets, forgetting moves.
    void file_all();
    void forget_moves();
    std::uint32_t bucket_of(std::int32_t x, std::int32_t y, std::int32_t z) const;
    // Calls visit(bucket) with the bucket of every cell of a range.
    // One loop whose cell steps on without a branch: the lengths of three nested loops over a
    // few cells each cannot be foretold in a large scene.
    template <class Visit>
    void for_each_cell(const CellRange& range, Visit&& visit) const
    {
        const std::int64_t cells = (static_cast<std::int64_t>(range.high[0]) - range.low[0] + 1) *
                                   (static_cast<std::int64_t>(range.high[1]) - range.low[1] + 1) *
                                   (static_cast<std::int64_t>(range.high[2]) - range.low[2] + 1);
        const std::int32_t rows = range.high[1] - range.low[1] + 1;
        const std::int32_t row = range.high[2] - range.low[2] + 1;
        std::int32_t x = range.low[0];
        std::int32_t y = range.low[1];
        std::int32_t z = range.low[2];
        for (std::int64_t cell = 0; cell < cells; ++cell) {
            visit(bucket_of(x, y, z));
            // Sums rather than choices, which the compiler would make branches.
            const auto next_row = static_cast<std::int32_t>(z == range.high[2]);
            const std::int32_t next_layer = next_row & static_cast<std::int32_t>(y == range.high[1]);
            z += 1 - next_row * row;
            y += next_row - next_layer * rows;
            x += next_layer;
        }
    }
    // The filings of a bucket, mEntries[begin, end).
    std::uint32_t bucket_begin(std::uint32_t bucket) const { return bucket ? mBucketEnd[bucket - 1] : 0; }
    std::uint32_t bucket_end(std::uint32_t bucket) const { return mBucketEnd[bucket]; }
    bool first_visit(std::uint32_t index);

    bool mUnfiled = false; // few boxes: no grid, every query reports all
    bool mAllFinite = true; // no box is infinite or not a number
    float mCellSize = 1.0f;
    glm::vec3 mOrigin{0.0f}; // a corner of a cell
    std::vector<collision::AABB> mBoxes;
    std::vector<bool> mAside;
    std::vector<std::uint32_t> mAsideList;
    std::vector<Entry> mEntries; // by bucket
    std::vector<std::uint32_t> mBucketEnd; // a power of two long
    std::vector<Filing> mFilings; // scratch of file_all
    // Boxes filed anew since the grid was; their old filings stay.
    std::vector<MovedEntry> mMoved;
    std::vector<std::uint32_t> mMovedFirst; // per bucket (or more), its first in mMoved, or none
    std::vector<std::uint32_t> mMovedBuckets; // the buckets with moved filings
    std::vector<std::uint8_t> mMovedBox; // per box: 1 when its filings in mEntries are old
    bool mAnyMoved = false; // some box was filed anew since the grid was
    // Per box: the query that last reported it.
    std::vector<std::uint32_t> mSeen;
    // Scratch of a query, one longer than the boxes: every filing looked at is written at the
    // end of the ones taken, which then count it or not.
    std::vector<std::uint32_t> mTaken;
    // Scratch of pairs, the same way; grown to hold every pair of the bucket at hand.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> mPairsTaken;
    std::vector<std::array<std::int32_t, 3>> mLowCell; // per filed box: its first cell along each axis
    std::vector<std::uint32_t> mCrowded; // buckets of two filings or more, one longer than their count
    std::size_t mCrowdedCount = 0;
    std::uint32_t mQuery = 0;
    std::vector<float> mSizes; // scratch of build
};

} // namespace phy::detail
