/*
 * Exercises object_allocator directly. It checks how a Configuration sets object size, page size
 * and alignment bytes, and how each block is laid out as a 5-byte header, optional guard pads and
 * the object. It also covers the fill patterns that mark allocated, unallocated and freed bytes,
 * the OAException each misuse raises, and free_empty_pages. read_bytes and header_before copy raw
 * page bytes, so the checks work on packed headers and on memory AddressSanitizer has poisoned.
 * Error cases share one parameterized test that snapshots the pool's statistics before the failing
 * call and requires them unchanged afterwards.
 */
#include <lintel/memory/object_allocator.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

using memory::OAException;
using memory::object_allocator;
using Config = object_allocator::Configuration;
using Bytes = std::vector<unsigned char>;

constexpr std::size_t OBJECT_SIZE = 16;
constexpr std::uint32_t PAD = 2;
constexpr std::size_t HEADER = 5;
// Distance between neighbouring blocks of a DebugPool page: 5 + 16 + 2 × 2 = 25 bytes, since no
// alignment bytes are configured there.
constexpr std::size_t STRIDE = HEADER + OBJECT_SIZE + 2 * PAD;

// Copies bytes even when the pool poisoned them for AddressSanitizer.
Bytes read_bytes(const void* address, std::size_t size)
{
    Bytes bytes(size);
#if defined(__SANITIZE_ADDRESS__)
    // __asan_region_is_poisoned returns the first poisoned address or null. The range is
    // unpoisoned for the copy and poisoned again as a whole only if some part of it was poisoned
    // before.
    const bool poisoned = __asan_region_is_poisoned(const_cast<void*>(address), size) != nullptr;
    ASAN_UNPOISON_MEMORY_REGION(address, size);
    std::memcpy(bytes.data(), address, size);
    if (poisoned)
        ASAN_POISON_MEMORY_REGION(address, size);
#else
    std::memcpy(bytes.data(), address, size);
#endif
    return bytes;
}

Bytes filled(std::size_t size, unsigned char value) { return Bytes(size, value); }

unsigned char* bytes_of(void* object) { return static_cast<unsigned char*>(object); }

// An aligned copy of a block's header, so its fields can be compared by reference.
struct Header {
    unsigned in_use;
    std::uint32_t allocation_number;
};

Header header_before(void* object, std::size_t pad)
{
    // The header sits just below the leading pad, so it starts pad + HEADER bytes before the
    // object. Only HEADER bytes are copied into a zeroed HeaderBlock.
    object_allocator::HeaderBlock packed{};
    std::memcpy(&packed, bytes_of(object) - pad - HEADER, HEADER);
    return {packed.in_use, packed.allocation_number};
}

void expect_same_stats(const object_allocator::Stats& a, const object_allocator::Stats& b)
{
    EXPECT_EQ(a.free_objects, b.free_objects);
    EXPECT_EQ(a.objects_in_use, b.objects_in_use);
    EXPECT_EQ(a.pages_in_use, b.pages_in_use);
    EXPECT_EQ(a.most_objects_in_use, b.most_objects_in_use);
    EXPECT_EQ(a.allocations, b.allocations);
    EXPECT_EQ(a.deallocations, b.deallocations);
}

TEST(ObjectAllocatorConfig, DefaultsAndComputedPageSizes)
{
    // Going by how the cases use it, Configuration's arguments are objects_per_page, max_pages,
    // debug_checks, pad_bytes and alignment.
    const Config defaults;
    EXPECT_EQ(defaults.objects_per_page, 4u);
    EXPECT_EQ(defaults.max_pages, 0u);
    EXPECT_FALSE(defaults.debug_checks);
    EXPECT_EQ(defaults.pad_bytes, 0u);
    EXPECT_EQ(defaults.alignment, 0u);
    EXPECT_EQ(defaults.leading_align_bytes, 0u);
    EXPECT_EQ(defaults.inter_align_bytes, 0u);

    // page_size is an 8-byte page start plus blocks of header, pads and object. With pads of 2 it
    // is 8 + 4 × (5 + 16 + 4) = 108. With alignment 8 the header ends at 8 + 5 = 13, so 3 leading
    // bytes put the object at 16, and each 21-byte block needs 3 more bytes: 8 + 3 + 84 + 9 = 104.
    // Size 3 is raised to 8, giving 8 + 2 × 13 = 34. objects_per_page 0 still yields one block: 8
    // + 21 = 29.
    struct Case {
        std::size_t object_size;
        Config config;
        std::uint64_t object_size_used;
        std::uint64_t page_size;
    } cases[] = {
        {16, Config(512), 16, 10760},
        {1032, Config(4), 1032, 4156},
        {16, Config(4, 0, true, PAD), 16, 108},
        // Alignment 8: 3 leading bytes put the first object at offset 16, 3 more between blocks.
        {16, Config(4, 0, false, 0, 8), 16, 8 + 3 + 4 * 21 + 3 * 3},
        // An object must hold the free-list link, and a page at least one block.
        {3, Config(2), 8, 8 + 2 * 13},
        {16, Config(0), 16, 8 + 21},
    };
    for (const Case& c : cases) {
        const object_allocator pool(c.object_size, c.config);
        EXPECT_EQ(pool.get_stats().object_size, c.object_size_used);
        EXPECT_EQ(pool.get_stats().page_size, c.page_size) << "object size " << c.object_size;
        EXPECT_EQ(pool.get_stats().pages_in_use, 1u);
        // A new pool has one page whose blocks are all free, measured against the pool's own
        // configuration rather than c.config.
        EXPECT_EQ(pool.get_stats().free_objects, pool.get_config().objects_per_page);
    }
}

class DebugPool : public ::testing::Test {
protected:
    // Four 16-byte objects per page, no page limit, debug checks on and 2 guard bytes on each
    // side, so blocks lie STRIDE apart.
    object_allocator pool{OBJECT_SIZE, Config(4, 0, true, PAD)};
};

TEST_F(DebugPool, HandsOutANewPageFromTheHighestAddressDown)
{
    std::vector<void*> objects;
    // Blocks of a fresh page come out from the top down, each exactly STRIDE below the one before,
    // and are numbered 1 to 4 in allocation order.
    for (int i = 0; i < 4; ++i)
        objects.push_back(pool.allocate());
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(bytes_of(objects[i - 1]) - bytes_of(objects[i]), static_cast<std::ptrdiff_t>(STRIDE));
    for (int i = 0; i < 4; ++i) {
        const Header header = header_before(objects[i], PAD);
        EXPECT_EQ(header.in_use, 1u);
        EXPECT_EQ(header.allocation_number, static_cast<std::uint32_t>(i + 1));
    }
    EXPECT_EQ(pool.get_stats().free_objects, 0u);

    objects.push_back(pool.allocate());  // the fifth needs a second page
    EXPECT_EQ(pool.get_stats().pages_in_use, 2u);
    EXPECT_EQ(pool.get_stats().free_objects, 3u);

    // Newest page first, then each page's blocks in address order.
    std::vector<std::uint32_t> numbers;
    // The second page holds number 5. The first page was handed out top-down, so walking it by
    // address gives 4, 3, 2, 1.
    for (const object_allocator::HeaderBlock& header : pool.get_allocated_blocks())
        numbers.push_back(std::uint32_t{header.allocation_number});
    EXPECT_EQ(numbers, (std::vector<std::uint32_t>{5, 4, 3, 2, 1}));

    // Freeing clears the header's in_use flag and drops the block from the allocated list.
    // most_objects_in_use keeps the peak of 5.
    pool.free(objects[1]);
    EXPECT_EQ(header_before(objects[1], PAD).in_use, 0u);
    EXPECT_EQ(pool.get_allocated_blocks().size(), 4u);
    const object_allocator::Stats& stats = pool.get_stats();
    EXPECT_EQ(stats.allocations, 5u);
    EXPECT_EQ(stats.deallocations, 1u);
    EXPECT_EQ(stats.objects_in_use, 4u);
    EXPECT_EQ(stats.most_objects_in_use, 5u);
}

TEST_F(DebugPool, FillPatternsMarkEachStateOfABlock)
{
    // The handed-out object is filled with ALLOCATED_PATTERN and bordered on both sides by
    // PAD_PATTERN guards.
    void* handed_out = pool.allocate();
    unsigned char* object = bytes_of(handed_out);
    EXPECT_EQ(read_bytes(object, OBJECT_SIZE), filled(OBJECT_SIZE, object_allocator::ALLOCATED_PATTERN));
    EXPECT_EQ(read_bytes(object - PAD, PAD), filled(PAD, object_allocator::PAD_PATTERN));
    EXPECT_EQ(read_bytes(object + OBJECT_SIZE, PAD), filled(PAD, object_allocator::PAD_PATTERN));

    // The next block down was never handed out: its link, then the new page's pattern.
    const unsigned char* untouched = object - STRIDE;
    EXPECT_EQ(read_bytes(untouched + 8, OBJECT_SIZE - 8), filled(OBJECT_SIZE - 8, object_allocator::UNALLOCATED_PATTERN));

    // After free the object's bytes past the 8-byte link switch to FREED_PATTERN, while the
    // trailing guard keeps PAD_PATTERN.
    pool.free(handed_out);
    EXPECT_EQ(read_bytes(object + 8, OBJECT_SIZE - 8), filled(OBJECT_SIZE - 8, object_allocator::FREED_PATTERN));
    EXPECT_EQ(read_bytes(object + OBJECT_SIZE, PAD), filled(PAD, object_allocator::PAD_PATTERN));
}

TEST(ObjectAllocatorPatterns, AlignmentBytesAreMarkedAndObjectsAligned)
{
    // Three 16-byte objects, alignment 8 and no pads. The header ends at byte 13 of the page, so 3
    // leading bytes reach 16, and each 21-byte block needs 3 inter bytes to keep the next object
    // on a multiple of 8.
    object_allocator pool(16, Config(3, 0, true, 0, 8));
    const std::uint32_t leading = pool.get_config().leading_align_bytes;
    const std::uint32_t inter = pool.get_config().inter_align_bytes;
    EXPECT_EQ(leading, 3u);
    EXPECT_EQ(inter, 3u);

    std::vector<unsigned char*> objects;
    for (int i = 0; i < 3; ++i)
        objects.push_back(bytes_of(pool.allocate()));
    for (unsigned char* object : objects)
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(object) % 8, 0u);  // pages come 16-aligned from malloc

    // The last allocation has the lowest address. Stepping back over header, leading bytes and the
    // 8-byte page start gives the page base.
    unsigned char* lowest = objects.back();
    unsigned char* page = lowest - HEADER - leading - 8;
    EXPECT_EQ(read_bytes(page + 8, leading), filled(leading, object_allocator::ALIGN_PATTERN));
    // Inter bytes follow both lower blocks, and the page ends exactly at the end of the highest
    // object: 8 + 3 + 3 × 21 + 2 × 3 = 80 = page_size.
    EXPECT_EQ(read_bytes(lowest + 16, inter), filled(inter, object_allocator::ALIGN_PATTERN));
    EXPECT_EQ(read_bytes(objects[1] + 16, inter), filled(inter, object_allocator::ALIGN_PATTERN));
    EXPECT_EQ(page + pool.get_stats().page_size, objects[0] + 16);  // nothing after the last block
}

// One misuse: setup prepares the pool and returns the block that failing_step uses, which must
// throw code with exactly message.
struct ErrorCase {
    const char* name;
    Config config;
    std::function<unsigned char*(object_allocator&)> setup;  // gives the block the failing step uses
    std::function<void(object_allocator&, unsigned char*)> failing_step;
    OAException::OA_EXCEPTION code;
    const char* message;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class ObjectAllocatorErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ObjectAllocatorErrors, ThrowTheirCodeAndMessageAndLeaveThePoolAsItWas)
{
    const ErrorCase& c = GetParam();
    object_allocator pool(OBJECT_SIZE, c.config);
    unsigned char* object = c.setup(pool);
    // Statistics are taken after setup and before the throwing call, so any change made on the way
    // to the exception fails the comparison.
    const object_allocator::Stats before = pool.get_stats();
    try {
        c.failing_step(pool, object);
        FAIL() << "no exception";
    } catch (const OAException& error) {
        EXPECT_EQ(error.code(), c.code);
        EXPECT_STREQ(error.what(), c.message);
    }
    expect_same_stats(pool.get_stats(), before);
}

const char* const NO_PAGES = "Failed to allocate a new page. Page number limit reached.";
const char* const BAD_BOUNDARY = "Can't free a block that doesn't belong to the memory manager.";
const char* const MULTIPLE_FREE = "Could not free a memory block because it had already been freed.";
const char* const CORRUPTED = "The block trying to be freed has been corrupted.";

unsigned char* allocate_one(object_allocator& pool) { return bytes_of(pool.allocate()); }

unsigned char* allocate_and_free(object_allocator& pool)
{
    unsigned char* object = allocate_one(pool);
    pool.free(object);
    return object;
}

void free_it(object_allocator& pool, unsigned char* object) { pool.free(object); }

INSTANTIATE_TEST_SUITE_P(
    DebugChecks, ObjectAllocatorErrors,
    ::testing::Values(
        ErrorCase{"PageLimit", Config(4, 1, true, PAD),
                  [](object_allocator& pool) {
                      // Four allocations fill the only page max_pages 1 allows, so the next
                      // allocate would need a second page.
                      for (int i = 0; i < 3; ++i)
                          pool.allocate();
                      return allocate_one(pool);
                  },
                  [](object_allocator& pool, unsigned char*) { pool.allocate(); }, OAException::E_NO_PAGES, NO_PAGES},
        ErrorCase{"OneBytePastAnObject", Config(4, 0, true, PAD), allocate_one,
                  [](object_allocator& pool, unsigned char* object) { pool.free(object + 1); },
                  OAException::E_BAD_BOUNDARY, BAD_BOUNDARY},
        ErrorCase{"AnotherPoolsObject", Config(4, 0, true, PAD), allocate_one,
                  [](object_allocator& pool, unsigned char*) {
                      // A block from another pool lies outside every page of this pool and is
                      // refused as a bad boundary, just like a pointer one byte past a valid
                      // object.
                      object_allocator other(OBJECT_SIZE, Config(4, 0, true, PAD));
                      pool.free(other.allocate());
                  },
                  OAException::E_BAD_BOUNDARY, BAD_BOUNDARY},
        ErrorCase{"DoubleFree", Config(4, 0, true, PAD), allocate_and_free, free_it, OAException::E_MULTIPLE_FREE,
                  MULTIPLE_FREE},
        ErrorCase{"DoubleFreeWithoutPads", Config(4, 0, true, 0), allocate_and_free, free_it,
                  OAException::E_MULTIPLE_FREE, MULTIPLE_FREE},
        ErrorCase{"LeadingGuardOverwritten", Config(4, 0, true, PAD),
                  [](object_allocator& pool) {
                      unsigned char* object = allocate_one(pool);
                      // object[-1] is the last leading guard byte, right before the object.
                      object[-1] = 0;
                      return object;
                  },
                  free_it, OAException::E_CORRUPTED_BLOCK, CORRUPTED},
        ErrorCase{"TrailingGuardOverwritten", Config(4, 0, true, PAD),
                  [](object_allocator& pool) {
                      unsigned char* object = allocate_one(pool);
                      // OBJECT_SIZE + PAD - 1 is the last trailing guard byte.
                      object[OBJECT_SIZE + PAD - 1] = 0;
                      return object;
                  },
                  free_it, OAException::E_CORRUPTED_BLOCK, CORRUPTED},
        // The guard check comes before the double-free check.
        ErrorCase{"GuardOverwrittenOnAFreeBlock", Config(4, 0, true, PAD),
                  [](object_allocator& pool) {
                      unsigned char* object = allocate_and_free(pool);
                      // object[OBJECT_SIZE] is the first trailing guard byte of a block already
                      // freed, so the second free meets both a broken guard and a double free.
                      object[OBJECT_SIZE] = 0;
                      return object;
                  },
                  free_it, OAException::E_CORRUPTED_BLOCK, CORRUPTED}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST(ObjectAllocatorErrors, PageTheHeapRefusesIsCodeZero)
{
    try {
        // The constructor takes the first page, so a 2^50-byte object size fails at construction
        // with E_NO_MEMORY rather than on allocate.
        object_allocator pool(std::size_t{1} << 50, Config(1));
        FAIL() << "no exception";
    } catch (const OAException& error) {
        EXPECT_EQ(error.code(), OAException::E_NO_MEMORY);
        EXPECT_STREQ(error.what(), "::operator new failed when trying to allocate a new page.");
    }
}

TEST(ObjectAllocatorErrors, ExceptionsCopyTheirCodeAndMessage)
{
    const OAException original(OAException::E_MULTIPLE_FREE, "message");
    const OAException copy = original;
    EXPECT_EQ(copy.code(), OAException::E_MULTIPLE_FREE);
    EXPECT_STREQ(copy.what(), "message");
}

TEST(ObjectAllocatorErrors, WithoutDebugChecksHeadersAreStillKept)
{
    // Config(4) leaves debug checks off and uses no pads, yet the header directly below the object
    // still records in_use and the allocation number.
    object_allocator pool(OBJECT_SIZE, Config(4));
    void* object = pool.allocate();
    EXPECT_EQ(header_before(object, 0).in_use, 1u);
    EXPECT_EQ(header_before(object, 0).allocation_number, 1u);
    pool.free(object);
    EXPECT_EQ(header_before(object, 0).in_use, 0u);
    EXPECT_EQ(pool.allocate(), object);  // last freed is first handed out
}

TEST_F(DebugPool, FreeEmptyPagesReleasesEveryPageWhenAllIsFree)
{
    std::vector<void*> objects;
    // Twelve allocations fill three pages of four. Once all are freed, free_empty_pages releases
    // each page and reports the count, leaving no free objects at all.
    for (int i = 0; i < 12; ++i)
        objects.push_back(pool.allocate());
    for (void* object : objects)
        pool.free(object);
    EXPECT_EQ(pool.get_stats().pages_in_use, 3u);

    EXPECT_EQ(pool.free_empty_pages(), 3u);
    EXPECT_EQ(pool.get_stats().pages_in_use, 0u);
    EXPECT_EQ(pool.get_stats().free_objects, 0u);
    EXPECT_TRUE(pool.get_allocated_blocks().empty());

    // With no page left, the next allocate takes a new page and leaves its other 3 blocks free.
    ASSERT_NE(pool.allocate(), nullptr);  // a new page comes
    EXPECT_EQ(pool.get_stats().pages_in_use, 1u);
    EXPECT_EQ(pool.get_stats().free_objects, 3u);
}

TEST_F(DebugPool, FreeEmptyPagesKeepsPagesInUseAndTheirFreeBlocks)
{
    std::vector<unsigned char*> objects;
    for (int i = 0; i < 12; ++i)
        objects.push_back(bytes_of(pool.allocate()));
    // Blocks 4 to 7 share the second page, so keeping objects[5] leaves only that page in use.
    unsigned char* kept = objects[5];  // on the second page
    for (unsigned char* object : objects)
        if (object != kept)
            pool.free(object);

    // The first and third pages are released. The second keeps its 3 free blocks, which are the
    // only free objects left.
    EXPECT_EQ(pool.free_empty_pages(), 2u);
    EXPECT_EQ(pool.get_stats().pages_in_use, 1u);
    EXPECT_EQ(pool.get_stats().free_objects, 3u);
    EXPECT_EQ(pool.get_allocated_blocks().size(), 1u);

    // The kept page's free blocks come back first, highest address first.
    std::vector<unsigned char*> second_page{objects[4], objects[6], objects[7]};
    // Pages are handed out top-down, so objects[4] is highest, then 6 and 7. Once these are used,
    // the fifth allocation must add a page.
    for (unsigned char* expected : second_page)
        EXPECT_EQ(pool.allocate(), expected);
    pool.allocate();
    EXPECT_EQ(pool.get_stats().pages_in_use, 2u);
}

} // namespace
