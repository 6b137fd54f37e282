#pragma once

#include <corvane/export.h>

#include <array>
#include <cstddef>
#include <new>
#include <vector>

namespace core::detail {

// Memory for the engine's many small objects that come and go: game objects, components,
// subscriptions. Blocks are cut from large slabs, one size class to a slab, so that objects made
// one after another lie side by side in memory instead of among everything else on the heap; a
// block given back serves the next one of its class. Slabs stay until the pool goes. One thread.
//
// Once every block of a class is back (a scene was emptied), the class starts again at the front
// of its first slab, so that the next scene lies in the order it is made too.
class CORVANE_API BlockPool {
public:
    static constexpr std::size_t class_bytes = 16;
    // Larger blocks come from the heap as they are asked for.
    static constexpr std::size_t largest_block = 1024;
    static constexpr std::size_t slab_bytes = 256 * 1024;

    // A pool that does not reuse hands every block to and from the heap.
    explicit BlockPool(bool reuse = true);
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    void* allocate(std::size_t size);
    // size is the one the block was allocated with.
    void free(void* block, std::size_t size) noexcept;

    bool reuses() const { return mReuse; }

    // The pool of the engine's objects. Under AddressSanitizer it does not reuse, so that a use
    // after free is still caught.
    static BlockPool& shared();

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct SizeClass {
        FreeBlock* free = nullptr; // blocks given back, last first
        std::size_t live = 0; // blocks handed out and not given back
        std::vector<std::byte*> slabs;
        std::size_t slab = 0; // the one being cut, when there is one
        std::byte* next = nullptr; // the rest of it
        std::byte* end = nullptr;
    };

    bool mReuse;
    std::array<SizeClass, largest_block / class_bytes> mClasses;
};

// A base that gives a class the shared pool's operators new and delete, so that its objects lie
// together in memory. Over-aligned classes use the heap.
struct Pooled {
    static void* operator new(std::size_t size) { return BlockPool::shared().allocate(size); }
    static void operator delete(void* memory, std::size_t size) noexcept { BlockPool::shared().free(memory, size); }
    static void* operator new(std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }
    // The unsized form: clang declares the sized global ones only with -fsized-deallocation.
    static void operator delete(void* memory, std::size_t, std::align_val_t alignment) noexcept
    {
        ::operator delete(memory, alignment);
    }
};

} // namespace core::detail
