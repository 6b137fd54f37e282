/*
 * Pools small allocations by size class. Each class carves blocks of its whole class size from
 * slabs and recycles freed blocks through a free list kept inside them. When a class's live count
 * reaches zero its slabs are rewound, not returned; only the destructor gives them back. Larger
 * sizes, and all sizes when reuse is off, go straight to the global allocator. free must be given
 * the size that was allocated.
 */
#include <corvane/core/block_pool.h>

#include <new>

namespace core::detail {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer the shared pool does not reuse blocks, so the sanitizer sees each
// allocation on its own.
constexpr bool SHARED_REUSE = false;
#else
constexpr bool SHARED_REUSE = true;
#endif

std::size_t size_class(std::size_t size)
{
    // Sizes 1 to class_bytes fall in class 0. With class_bytes 16, for example, size 17 falls in
    // class 1. Zero also falls in class 0.
    return size == 0 ? 0 : (size - 1) / BlockPool::class_bytes;
}

} // namespace

BlockPool::BlockPool(bool reuse)
    : mReuse(reuse)
{
}

BlockPool::~BlockPool()
{
    for (SizeClass& blocks : mClasses)
        for (std::byte* slab : blocks.slabs)
            ::operator delete(slab);
}

void* BlockPool::allocate(std::size_t size)
{
    if (!mReuse || size > largest_block)
        return ::operator new(size);
    const std::size_t index = size_class(size);
    SizeClass& blocks = mClasses[index];
    if (FreeBlock* block = blocks.free) {
        blocks.free = block->next;
        ++blocks.live;
        return block;
    }
    // Whole classes, so that a block serves any size of its class.
    const std::size_t bytes = (index + 1) * class_bytes;
    if (static_cast<std::size_t>(blocks.end - blocks.next) < bytes) {
        // A rewound class moves on to slabs it already owns before asking for a new one.
        if (blocks.next && blocks.slab + 1 < blocks.slabs.size()) {
            ++blocks.slab;
        } else {
            auto* slab = static_cast<std::byte*>(::operator new(slab_bytes));
            try {
                blocks.slabs.push_back(slab);
            } catch (...) {
                ::operator delete(slab);
                throw;
            }
            blocks.slab = blocks.slabs.size() - 1;
        }
        blocks.next = blocks.slabs[blocks.slab];
        blocks.end = blocks.next + slab_bytes;
    }
    void* block = blocks.next;
    blocks.next += bytes;
    ++blocks.live;
    return block;
}

void BlockPool::free(void* block, std::size_t size) noexcept
{
    if (!block)
        return;
    if (!mReuse || size > largest_block) {
        ::operator delete(block);
        return;
    }
    SizeClass& blocks = mClasses[size_class(size)];
    if (--blocks.live == 0) {
        blocks.free = nullptr;
        blocks.slab = 0;
        blocks.next = blocks.slabs.front();
        blocks.end = blocks.next + slab_bytes;
        return;
    }
    blocks.free = ::new (block) FreeBlock{blocks.free};
}

BlockPool& BlockPool::shared()
{
    // Never destroyed: objects may go during static destruction.
    static auto* pool = new BlockPool(SHARED_REUSE);
    return *pool;
}

} // namespace core::detail
