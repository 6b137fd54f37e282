// Under AddressSanitizer free pool objects are poisoned, so a use after free is reported.
#if defined(__SANITIZE_ADDRESS__)

#include <lintel/memory/global_allocator.h>
#include <lintel/memory/object_allocator.h>

#include <sanitizer/asan_interface.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using memory::object_allocator;
using Config = object_allocator::Configuration;

// Runs in the death-test child, so it sets up the global pools itself. The volatile read after
// free cannot be dropped by the compiler and must trip AddressSanitizer.
void read_after_free(std::size_t size, std::size_t offset)
{
    memory::initialize();
    auto* block = static_cast<volatile unsigned char*>(memory::allocate(size));
    memory::free(const_cast<unsigned char*>(block), size);
    (void)block[offset];
}

TEST(PoolPoisoningDeathTest, UseOfAFreedPooledBlockIsReported)
{
    // The threadsafe style re-executes the test binary for each death check instead of forking the
    // running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 64 bytes is served by pool 3 and 16 bytes by pool 0. Both reads land inside the freed
    // object, past its first 8 bytes.
    EXPECT_DEATH(read_after_free(64, 32), "AddressSanitizer: use-after-poison");
    EXPECT_DEATH(read_after_free(16, 8), "AddressSanitizer: use-after-poison");
}

bool poisoned(const unsigned char* begin, std::size_t size)
{
    return __asan_region_is_poisoned(const_cast<unsigned char*>(begin), size) != nullptr;
}

struct Layout {
    std::size_t object_size;
    Config config;
};

// Odd sizes put objects, headers and guards across 8-byte shadow granules: the pool
// must still see its headers and guards, and a free object's inner granules stay poisoned.
TEST(PoolPoisoning, OnlyFreeObjectsArePoisoned)
{
    // Covers no debug checks, a 13-byte object with 3-byte pads, a 21-byte object with 1-byte pads
    // and alignment 4, and a large object with debug checks but no pads.
    const Layout layouts[] = {
        {16, Config(8)}, {13, Config(8, 0, true, 3)}, {21, Config(8, 0, true, 1, 4)}, {1032, Config(4, 0, true)},
    };
    for (const Layout& layout : layouts) {
        object_allocator pool(layout.object_size, layout.config);
        const std::size_t size = pool.get_stats().object_size;
        const std::size_t pad = layout.config.pad_bytes;
        std::vector<unsigned char*> objects;
        for (std::uint32_t i = 0; i < layout.config.objects_per_page; ++i)
            objects.push_back(static_cast<unsigned char*>(pool.allocate()));
        // While allocated, the 5-byte header, both pads and the object must all be addressable.
        for (unsigned char* object : objects)
            EXPECT_FALSE(poisoned(object - pad - 5, size + 2 * pad + 5)) << "size " << size;

        for (unsigned char* object : objects)
            pool.free(object);
        // After free, the header and both pads stay addressable for the pool's own checks, while a
        // byte inside the object is poisoned.
        for (unsigned char* object : objects) {
            EXPECT_FALSE(poisoned(object - pad - 5, pad + 5)) << "size " << size;
            EXPECT_FALSE(poisoned(object + size, pad)) << "size " << size;
            EXPECT_TRUE(__asan_address_is_poisoned(object + 1)) << "size " << size;
        }
        pool.free_empty_pages();
    }
}

} // namespace

#endif
