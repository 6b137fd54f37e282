/*
 * Tests the per-frame local allocator. allocate_local moves a pointer through a fixed buffer by
 * exactly the bytes asked for. A request that no longer fits is served from the size pools without
 * moving the pointer. free_local rewinds only the most recent allocation, while update, a guard
 * and free_all_local_up_to rewind in bulk. Without allocator state, allocation falls back to the
 * heap.
 */
#include <lintel/memory/frame_allocator.h>
#include <lintel/memory/global_allocator.h>
#include <lintel/memory/statistics.h>

#include "memory/memory_fixture.h"

#include <cstdint>

namespace {

// The tests rely on the local buffer holding exactly this many bytes.
constexpr std::size_t FRAME_BUFFER_SIZE = 65536;

class FrameAllocator : public MemoryUnit {
protected:
    void SetUp() override
    {
        MemoryUnit::SetUp();
        // The buffer start is read after the fixture setup, so every expected pointer is an offset
        // from it.
        start = static_cast<unsigned char*>(memory::current_local_allocator_pointer());
    }

    unsigned char* current() const { return static_cast<unsigned char*>(memory::current_local_allocator_pointer()); }

    unsigned char* start = nullptr;
};

TEST_F(FrameAllocator, BumpsThePointerWithoutAlignment)
{
    ASSERT_NE(start, nullptr);
    auto* first = static_cast<unsigned char*>(memory::allocate_local(3));
    auto* second = static_cast<unsigned char*>(memory::allocate_local(5));
    EXPECT_EQ(first, start);
    // 3 bytes then 5 bytes: the second block starts at +3 and the pointer ends at +8, with no
    // padding.
    EXPECT_EQ(second, start + 3);
    EXPECT_EQ(current(), start + 8);
}

TEST_F(FrameAllocator, ExactlyTheBytesLeftStillFit)
{
    memory::allocate_local(FRAME_BUFFER_SIZE - 100);
    EXPECT_EQ(memory::allocate_local(100), start + FRAME_BUFFER_SIZE - 100);
    EXPECT_EQ(current(), start + FRAME_BUFFER_SIZE);
}

TEST_F(FrameAllocator, MoreThanTheBytesLeftComesFromThePools)
{
    memory::allocate_local(FRAME_BUFFER_SIZE - 10);
    void* block = memory::allocate_local(16);
    // The 16 bytes came from pool 0, and the frame pointer stayed put.
    EXPECT_EQ(memory::get_pool(0)->get_stats().objects_in_use, 1u);
    EXPECT_EQ(current(), start + FRAME_BUFFER_SIZE - 10);

    memory::free_local(block, 16);  // outside the buffer: back to its pool
    EXPECT_EQ(memory::get_pool(0)->get_stats().objects_in_use, 0u);
    EXPECT_EQ(current(), start + FRAME_BUFFER_SIZE - 10);
}

// A size near the top of size_t must not wrap the bound and hand out the buffer.
TEST_F(FrameAllocator, HugeSizesCannotWrapTheBound)
{
    memory::allocate_local(8);
    // With the pointer at +8, adding SIZE_MAX - 4 would wrap past zero. The call returns null and
    // leaves the pointer alone.
    EXPECT_EQ(memory::allocate_local(SIZE_MAX - 4), nullptr);
    EXPECT_EQ(current(), start + 8);
}

TEST_F(FrameAllocator, OnlyTheLastAllocationRewinds)
{
    void* first = memory::allocate_local(3);
    void* second = memory::allocate_local(5);
    // first is not the latest allocation, so freeing it does nothing.
    memory::free_local(first, 3);
    EXPECT_EQ(current(), start + 8);
    memory::free_local(second, 4);  // wrong size: not the last allocation
    EXPECT_EQ(current(), start + 8);
    memory::free_local(second, 5);
    EXPECT_EQ(current(), start + 3);
    memory::free_local(first, 3);
    EXPECT_EQ(current(), start);
}

TEST_F(FrameAllocator, UpdateGivesBackTheWholeBuffer)
{
    memory::allocate_local(FRAME_BUFFER_SIZE);
    memory::update();
    EXPECT_EQ(current(), start);
    EXPECT_EQ(memory::allocate_local(1000), start);
}

TEST_F(FrameAllocator, GuardGivesBackItsScope)
{
    memory::allocate_local(10);
    {
        memory::local_allocator_guard guard;
        memory::allocate_local(100);
        memory::allocate_local(200);
        // 10 + 100 + 200 = 310.
        EXPECT_EQ(current(), start + 310);
    }
    EXPECT_EQ(current(), start + 10);

    int outside = 0;
    memory::free_all_local_up_to(&outside);  // not in the buffer: ignored
    EXPECT_EQ(current(), start + 10);
    // A pointer inside the buffer rewinds the frame pointer to that address.
    memory::free_all_local_up_to(start + 4);
    EXPECT_EQ(current(), start + 4);
}

TEST(FrameAllocatorWithoutState, FallsBackToTheHeap)
{
    // Outside the fixture there is no allocator state, so the current pointer is null.
    EXPECT_EQ(memory::current_local_allocator_pointer(), nullptr);
    void* block = memory::allocate_local(32);
    ASSERT_NE(block, nullptr);
    memory::free_local(block, 32);  // nothing: no pools to give it to
    memory::update();
    // The block came from the heap, so std::free releases it.
    std::free(block);
}

} // namespace
