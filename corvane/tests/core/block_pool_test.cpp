#include <corvane/core/block_pool.h>
#include <corvane/core/component.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using core::detail::BlockPool;

struct Block {
    void* memory;
    std::size_t size;
};

// Every byte of a block carries its number, so a block that overlaps another shows.
void fill(const Block& block, std::size_t number)
{
    std::memset(block.memory, static_cast<int>(number & 0xff), block.size);
}

bool intact(const Block& block, std::size_t number)
{
    const auto* bytes = static_cast<const unsigned char*>(block.memory);
    return std::all_of(bytes, bytes + block.size, [&](unsigned char byte) { return byte == (number & 0xff); });
}

TEST(BlockPool, BlocksOfMixedSizesOverSeveralSlabsNeverOverlap)
{
    BlockPool pool;
    // Sizes of several classes, the largest pooled one and one beyond, enough to fill more
    // than one slab of the busiest class.
    const std::size_t sizes[] = {1, 16, 17, 40, 48, BlockPool::largest_block, BlockPool::largest_block + 1};
    const std::size_t count = 3 * BlockPool::slab_bytes / 48;
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t size = sizes[i % std::size(sizes)];
        blocks.push_back({pool.allocate(size), size});
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(blocks.back().memory) % alignof(std::max_align_t), 0u) << i;
        fill(blocks.back(), i);
    }
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_TRUE(intact(blocks[i], i)) << "block " << i << " of " << blocks[i].size << " bytes";
    for (const Block& block : blocks)
        pool.free(block.memory, block.size);
}

TEST(BlockPool, BlocksMadeOneAfterAnotherLieSideBySide)
{
    BlockPool pool;
    auto* first = static_cast<std::byte*>(pool.allocate(40));
    auto* second = static_cast<std::byte*>(pool.allocate(48));
    auto* other_class = pool.allocate(64);
    EXPECT_EQ(second, first + 48) << "40 and 48 bytes share a class of 48";
    EXPECT_NE(other_class, second + 48);
    pool.free(other_class, 64);
    pool.free(first, 40);
    pool.free(second, 48);
}

TEST(BlockPool, AGivenBackBlockServesTheNextOfItsClass)
{
    BlockPool pool;
    void* kept = pool.allocate(32);
    void* given_back = pool.allocate(32);
    pool.free(given_back, 32);
    void* other_class = pool.allocate(64);
    EXPECT_NE(other_class, given_back);
    EXPECT_EQ(pool.allocate(30), given_back);
    pool.free(given_back, 30);
    pool.free(other_class, 64);
    pool.free(kept, 32);
}

TEST(BlockPool, AnEmptiedClassStartsAgainAtTheFrontOfItsFirstSlab)
{
    BlockPool pool;
    // More than a slab, so that the class has moved on to its second one.
    const std::size_t count = BlockPool::slab_bytes / 64 + 10;
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < count; ++i)
        blocks.push_back(pool.allocate(64));
    // Given back in the order made, as a scene empties; taken from the blocks given back, the
    // next scene would lie backwards.
    for (void* block : blocks)
        pool.free(block, 64);
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_EQ(pool.allocate(64), blocks[i]) << "block " << i << " not where it was first made";
    for (void* block : blocks)
        pool.free(block, 64);
}

// A component whose construction fails, made the way level data makes components.
class FailsToConstruct : public core::Component {
public:
    RTTI_DECLARE_TYPE(FailsToConstruct)
    FailsToConstruct() { throw std::runtime_error("no room"); }
    char payload[200];
};
inline const rtti::Type FailsToConstruct::TYPE{"FailsToConstruct", rtti::Type::Tag<FailsToConstruct>{},
                                              &core::Component::TYPE};

TEST(BlockPool, AComponentThatFailsToConstructGivesItsMemoryBackToThePool)
{
    const rtti::Creator& creator = *FailsToConstruct::TYPE.creator();
    void* block = creator.allocate();
    creator.deallocate(block);
    EXPECT_THROW(creator.create(), std::runtime_error);
    // The failed component took the block given back above and returned it to its class.
    void* next = creator.allocate();
    if (BlockPool::shared().reuses()) {
        EXPECT_EQ(next, block);
    }
    creator.deallocate(next);
}

// A component with data that wants more than the heap's usual alignment.
class OverAligned : public core::Component {
public:
    RTTI_DECLARE_TYPE(OverAligned)
    alignas(64) float lanes[16];
};
inline const rtti::Type OverAligned::TYPE{"OverAligned", rtti::Type::Tag<OverAligned>{}, &core::Component::TYPE};

TEST(BlockPool, AnOverAlignedComponentMadeFromDataIsAlignedAndGoesBackAsItCame)
{
    // Several, so that one aligned by chance does not hide the fault.
    std::vector<std::unique_ptr<rtti::Base>> made;
    for (int i = 0; i < 8; ++i) {
        made.push_back(OverAligned::TYPE.creator()->create());
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(static_cast<OverAligned*>(made.back().get())) % 64, 0u) << i;
    }
    made.clear();
    void* memory = OverAligned::TYPE.creator()->allocate();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % 64, 0u);
    OverAligned::TYPE.creator()->deallocate(memory);
}

} // namespace
