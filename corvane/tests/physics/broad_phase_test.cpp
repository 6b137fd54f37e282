#include "../../src/physics/broad_phase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Boxes of mixed sizes, a few many cells wide, so that the cells of one box share buckets.
std::vector<collision::AABB> scattered_boxes(int count, float spread)
{
    std::uint64_t state = static_cast<std::uint64_t>(count);
    const auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>(state >> 40) / static_cast<float>(1ull << 24);
    };
    std::vector<collision::AABB> boxes;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 centre(next() * spread, next() * 4.0f, next() * spread);
        const float size = i % 4 == 0 ? 3.0f + next() * 4.0f : 0.3f + next();
        const glm::vec3 half = 0.5f * glm::vec3(size, 0.3f + next() * size, 0.3f + next() * size);
        boxes.push_back(collision::AABB::from_corners(centre - half, centre + half));
    }
    return boxes;
}

Pairs overlapping_pairs(const std::vector<collision::AABB>& boxes)
{
    Pairs expected;
    for (std::size_t a = 0; a < boxes.size(); ++a)
        for (std::size_t b = a + 1; b < boxes.size(); ++b)
            if (phy::detail::overlaps(boxes[a], boxes[b]))
                expected.emplace_back(a, b);
    return expected;
}

// Boxes overlap when they share a point, and each of the six sides alone can part them.
TEST(BroadPhase, BoxesOverlapWhenTheyShareAPoint)
{
    const collision::AABB unit = collision::AABB::from_corners(glm::vec3(0.0f), glm::vec3(1.0f));
    const auto shifted = [&unit](const glm::vec3& by) { return collision::AABB::from_corners(unit.min + by, unit.max + by); };
    struct Case {
        const char* name;
        collision::AABB other;
        bool overlapping;
    };
    const Case cases[] = {
        {"the same box", unit, true},
        {"inside", collision::AABB::from_corners(glm::vec3(0.25f), glm::vec3(0.75f)), true},
        {"overlapping a corner", shifted(glm::vec3(0.5f)), true},
        {"touching a face", shifted({1.0f, 0.0f, 0.0f}), true},
        {"touching an edge", shifted({0.0f, -1.0f, 1.0f}), true},
        {"apart along +x", shifted({1.01f, 0.0f, 0.0f}), false},
        {"apart along -x", shifted({-1.01f, 0.0f, 0.0f}), false},
        {"apart along +y", shifted({0.0f, 1.01f, 0.0f}), false},
        {"apart along -y", shifted({0.0f, -1.01f, 0.0f}), false},
        {"apart along +z", shifted({0.5f, 0.5f, 1.01f}), false},
        {"apart along -z", shifted({-0.5f, -0.5f, -1.01f}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(phy::detail::overlaps(unit, c.other), c.overlapping) << c.name;
        EXPECT_EQ(phy::detail::overlaps(c.other, unit), c.overlapping) << c.name << ", the other way";
    }
}

// Whatever the number of boxes (all tested, or filed in the grid), every overlapping pair is
// reported exactly once, and a query finds every box it overlaps, once.
TEST(BroadPhase, FindsEveryOverlapOnce)
{
    for (const int count : {40, 100, 300, 2000}) {
        const std::vector<collision::AABB> boxes = scattered_boxes(count, 2.5f * std::sqrt(static_cast<float>(count)));
        phy::detail::BroadPhase broad_phase;
        std::vector<collision::AABB> filed = boxes;
        broad_phase.build(filed);

        Pairs reported;
        broad_phase.pairs(reported);
        std::erase_if(reported, [&](const auto& pair) { return !phy::detail::overlaps(boxes[pair.first], boxes[pair.second]); });
        std::sort(reported.begin(), reported.end());
        EXPECT_EQ(reported, overlapping_pairs(boxes)) << count << " boxes";

        for (std::size_t i = 0; i < boxes.size(); i += 17) {
            std::vector<std::uint32_t> found;
            broad_phase.query(boxes[i], found);
            const std::set<std::uint32_t> once(found.begin(), found.end());
            EXPECT_EQ(once.size(), found.size()) << "box " << i << " of " << count;
            for (std::uint32_t j = 0; j < boxes.size(); ++j)
                EXPECT_TRUE(!phy::detail::overlaps(boxes[i], boxes[j]) || once.contains(j))
                    << "box " << i << " misses " << j << " of " << count;
        }
    }
}

// Boxes filed anew after the build are found where they are now, never where they were, and
// once, as the others are.
TEST(BroadPhase, QueriesFindMovedBoxesWhereTheyAreNow)
{
    const int count = 300;
    std::vector<collision::AABB> boxes = scattered_boxes(count, 2.5f * std::sqrt(static_cast<float>(count)));
    phy::detail::BroadPhase broad_phase;
    std::vector<collision::AABB> filed = boxes;
    broad_phase.build(filed);
    for (std::size_t i = 0; i < boxes.size(); i += 7) {
        const glm::vec3 by(3.0f, 0.0f, -2.0f);
        boxes[i] = collision::AABB::from_corners(boxes[i].min + by, boxes[i].max + by);
        broad_phase.move(i, boxes[i]);
    }
    for (std::size_t i = 0; i < boxes.size(); i += 3) {
        std::vector<std::uint32_t> found;
        broad_phase.query(boxes[i], found);
        std::sort(found.begin(), found.end());
        EXPECT_TRUE(std::adjacent_find(found.begin(), found.end()) == found.end()) << "box " << i;
        std::erase_if(found, [&](std::uint32_t j) { return !phy::detail::overlaps(boxes[i], boxes[j]); });
        std::vector<std::uint32_t> expected;
        for (std::uint32_t j = 0; j < boxes.size(); ++j)
            if (phy::detail::overlaps(boxes[i], boxes[j]))
                expected.push_back(j);
        EXPECT_EQ(found, expected) << "box " << i;
    }
}

// Boxes that are huge, far off or not finite, among ordinary ones or alone and however many,
// are filed without a cell number that cannot be: every pair that meets is still reported
// once, and every query finds what it meets.
TEST(BroadPhase, HugeFarAndNonFiniteBoxesAreStillFound)
{
    using collision::AABB;
    constexpr float largest = std::numeric_limits<float>::max();
    // Every so many boxes grows on each side, and moves one way or the other, by this much.
    struct Case {
        const char* name;
        float grow;
        float move;
        std::size_t every;
    };
    const Case cases[] = {
        {"3e38 wide", 1.5e38f, 0.0f, 1},
        {"3e38 wide among others", 1.5e38f, 0.0f, 5},
        {"the lowest float to the largest", largest, 0.0f, 1},
        {"3e38 away", 0.0f, 3e38f, 3},
        {"at the largest float", 0.0f, largest, 1},
        {"infinite", std::numeric_limits<float>::infinity(), 0.0f, 4},
        {"not a number", 0.0f, std::nanf(""), 4},
    };
    const AABB queries[] = {AABB::from_corners(glm::vec3(-0.5f), glm::vec3(0.5f)),
                            AABB::from_corners(glm::vec3(1e38f), glm::vec3(3e38f))};
    for (const Case& c : cases) {
        // All tested without a grid, and filed in one.
        for (const int count : {40, 70, 300}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(count) + " boxes");
            std::vector<AABB> boxes = scattered_boxes(count, 2.5f * std::sqrt(static_cast<float>(count)));
            for (std::size_t i = 0; i < boxes.size(); i += c.every) {
                const float move = i % 2 ? c.move : -c.move;
                boxes[i] = AABB::from_corners(boxes[i].min - c.grow + move, boxes[i].max + c.grow + move);
            }
            phy::detail::BroadPhase broad_phase;
            std::vector<AABB> filed = boxes;
            broad_phase.build(filed);

            Pairs reported;
            broad_phase.pairs(reported);
            std::sort(reported.begin(), reported.end());
            EXPECT_TRUE(std::adjacent_find(reported.begin(), reported.end()) == reported.end());
            const Pairs expected = overlapping_pairs(boxes);
            EXPECT_TRUE(std::includes(reported.begin(), reported.end(), expected.begin(), expected.end()));

            for (const AABB& query : queries) {
                std::vector<std::uint32_t> found;
                broad_phase.query(query, found);
                std::sort(found.begin(), found.end());
                EXPECT_TRUE(std::adjacent_find(found.begin(), found.end()) == found.end());
                for (std::uint32_t j = 0; j < boxes.size(); ++j)
                    EXPECT_TRUE(!phy::detail::overlaps(query, boxes[j]) ||
                                std::binary_search(found.begin(), found.end(), j))
                        << "misses " << j;
            }
        }
    }
}

} // namespace
