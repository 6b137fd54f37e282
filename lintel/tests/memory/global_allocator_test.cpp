/*
 * Checks the global allocator built on size-classed object pools. After initialize there are
 * POOL_COUNT pools of one page each, and a request goes to the smallest pool whose object size
 * covers it. Larger requests go to the heap and are counted in the fallback statistics. free must
 * be given the same size as allocate so it reaches the same pool. Every test runs inside
 * MemoryUnit, whose SetUp calls initialize and TearDown calls shutdown, so counters such as
 * fallback allocations start at zero in each test.
 */
#include <lintel/memory/global_allocator.h>
#include <lintel/memory/statistics.h>

#include "memory/memory_fixture.h"

#include <cstdlib>

namespace {

// Reads a pool's live-object count through get_pool, so it can only be used while the pools exist
// and for indices below POOL_COUNT.
std::uint32_t in_use(std::size_t pool) { return memory::get_pool(pool)->get_stats().objects_in_use; }

TEST_F(MemoryUnit, EightPoolsOfOnePageEach)
{
    // Expected layout of each pool in index order. page_size follows 8 + objects_per_page ×
    // (object_size + 5); for pool 0 that is 8 + 512 × 21 = 10760, the same rule the
    // object_allocator tests trace with their 5-byte header.
    struct Row {
        std::uint64_t object_size;
        std::uint32_t objects_per_page;
        std::uint64_t page_size;
    } const rows[memory::POOL_COUNT] = {
        {16, 512, 10760}, {24, 256, 7432}, {40, 128, 5768}, {72, 64, 4936},
        {136, 32, 4520},  {264, 16, 4312}, {520, 8, 4208},  {1032, 4, 4156},
    };
    for (std::size_t i = 0; i < memory::POOL_COUNT; ++i) {
        const memory::object_allocator* pool = memory::get_pool(i);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->get_stats().object_size, rows[i].object_size);
        EXPECT_EQ(pool->get_config().objects_per_page, rows[i].objects_per_page);
        EXPECT_EQ(pool->get_stats().page_size, rows[i].page_size);
        // A fresh pool holds exactly one page. max_pages 0 is the Configuration default, under
        // which the object_allocator tests grow a pool to three pages.
        EXPECT_EQ(pool->get_stats().pages_in_use, 1u);
        EXPECT_EQ(pool->get_config().max_pages, 0u);
        EXPECT_EQ(pool->get_config().pad_bytes, 0u);
        EXPECT_EQ(pool->get_config().alignment, 0u);
    }
    // POOL_COUNT is one past the last index, and get_pool answers it with nullptr.
    EXPECT_EQ(memory::get_pool(memory::POOL_COUNT), nullptr);
}

TEST_F(MemoryUnit, TheSmallestFittingPoolServesEachSize)
{
    // Each pair is a request size and the pool expected to serve it, taken at both edges of every
    // size class. For example, 16 still fits pool 0 and 17 moves to pool 1, up to 1032, the
    // largest size any pool serves.
    struct Case {
        std::size_t size;
        std::size_t pool;
    } const cases[] = {
        {1, 0},   {16, 0},  {17, 1},  {24, 1},  {25, 2},  {40, 2},  {41, 3},   {72, 3},    {73, 4},
        {136, 4}, {137, 5}, {264, 5}, {265, 6}, {520, 6}, {521, 7}, {1024, 7}, {1032, 7},
    };
    for (const Case& c : cases) {
        const std::uint32_t before = in_use(c.pool);
        // Only the chosen pool's counter may rise by one. Freeing with the same size must bring it
        // back, which shows that free routes by size just as allocate does.
        void* block = memory::allocate(c.size);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(in_use(c.pool), before + 1) << "size " << c.size;
        memory::free(block, c.size);
        EXPECT_EQ(in_use(c.pool), before) << "size " << c.size;
    }
}

TEST_F(MemoryUnit, LargerRequestsGoToTheHeapAndAreCounted)
{
    // 1033 is one byte above pool 7's object size of 1032, so both requests bypass the pools.
    void* first = memory::allocate(1033);
    void* second = memory::allocate(100000);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const memory::FallbackStats& fallback = *memory::get_fallback_stats();
    EXPECT_EQ(fallback.allocations, 2u);
    EXPECT_EQ(fallback.objects_in_use, 2u);
    EXPECT_EQ(fallback.most_objects_in_use, 2u);

    // most_objects_in_use is a high-water mark: it stays at 2 after both frees while
    // objects_in_use drops to 0.
    memory::free(first, 1033);
    memory::free(second, 100000);
    EXPECT_EQ(fallback.deallocations, 2u);
    EXPECT_EQ(fallback.objects_in_use, 0u);
    EXPECT_EQ(fallback.most_objects_in_use, 2u);
    // Heap requests must leave every pool untouched.
    for (std::size_t i = 0; i < memory::POOL_COUNT; ++i)
        EXPECT_EQ(in_use(i), 0u);
}

TEST_F(MemoryUnit, RefusedHeapRequestIsNotCounted)
{
    // A request of 2^50 bytes cannot be met; under AddressSanitizer this relies on
    // allocator_may_return_null from the test options. The failed heap call must not raise the
    // fallback counters.
    EXPECT_EQ(memory::allocate(std::size_t{1} << 50), nullptr);
    EXPECT_EQ(memory::get_fallback_stats()->allocations, 0u);
    EXPECT_EQ(memory::get_fallback_stats()->objects_in_use, 0u);
}

TEST_F(MemoryUnit, SizeZeroAndNullDoNothing)
{
    // Size zero yields nullptr, and a free with size zero or with a null pointer is ignored. So
    // pool 0 keeps its one object and a deallocation count of 0 until the real free.
    EXPECT_EQ(memory::allocate(0), nullptr);
    void* block = memory::allocate(16);
    memory::free(block, 0);
    memory::free(nullptr, 16);
    EXPECT_EQ(in_use(0), 1u);
    EXPECT_EQ(memory::get_pool(0)->get_stats().deallocations, 0u);
    memory::free(block, 16);
    EXPECT_EQ(in_use(0), 0u);
}

TEST_F(MemoryUnit, InitialiseTwiceKeepsThePools)
{
    const memory::object_allocator* pool = memory::get_pool(0);
    void* block = memory::allocate(8);
    // A second initialize while pools exist must keep the same pool objects and their live blocks,
    // so the earlier block can still be freed into pool 0.
    memory::initialize();
    EXPECT_EQ(memory::get_pool(0), pool);
    EXPECT_EQ(in_use(0), 1u);
    memory::free(block, 8);
}

TEST_F(MemoryUnit, WithoutStateTheHeapServesAndFreeDoesNothing)
{
    // After shutdown, get_pool and get_fallback_stats return nullptr and allocate falls through to
    // the heap. free leaves the block alone, so std::free must release it.
    memory::shutdown();
    EXPECT_EQ(memory::get_pool(0), nullptr);
    EXPECT_EQ(memory::get_fallback_stats(), nullptr);
    void* block = memory::allocate(16);
    ASSERT_NE(block, nullptr);
    memory::free(block, 16);  // nothing: the block is the heap's
    std::free(block);
    memory::shutdown();  // a second shutdown is harmless
}

// Debug builds validate frees: a wrong size, a heap pointer or a second free is refused
// instead of linking a foreign block into a pool's free list.
TEST_F(MemoryUnit, MismatchedFreesCannotCorruptAPool)
{
#if defined(NDEBUG)
    GTEST_SKIP() << "frees are validated in debug builds only";
#else
    // Pool 0 serves 16 bytes, while a size of 100 routes to pool 4 (73 to 136). The first free
    // therefore sends pool 0's block to the wrong pool and must be refused, leaving pool 4 with 32
    // free objects and no deallocation. The next 100-byte request must not get the foreign block
    // back.
    void* small = memory::allocate(16);
    memory::free(small, 100);  // pool 4 is asked to take pool 0's block
    EXPECT_EQ(memory::get_pool(4)->get_stats().deallocations, 0u);
    EXPECT_EQ(memory::get_pool(4)->get_stats().free_objects, 32u);
    void* pool4_block = memory::allocate(100);
    EXPECT_NE(pool4_block, small);

    // A size of 64 routes to pool 3, which must refuse a heap pointer it never handed out.
    void* heap_block = std::malloc(64);
    memory::free(heap_block, 64);
    EXPECT_EQ(memory::get_pool(3)->get_stats().deallocations, 0u);
    std::free(heap_block);

    // Of the two frees of small only the first counts, so pool 0 ends with one deallocation and
    // all 512 objects of its page free again.
    memory::free(small, 16);
    memory::free(small, 16);
    EXPECT_EQ(memory::get_pool(0)->get_stats().deallocations, 1u);
    EXPECT_EQ(memory::get_pool(0)->get_stats().free_objects, 512u);
    memory::free(pool4_block, 100);
#endif
}

} // namespace
