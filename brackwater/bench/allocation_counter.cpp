/*
 * Replaces every global operator new and delete form with malloc, aligned_alloc and free, and
 * counts allocations made between start() and stop(). The plain and nothrow forms go through
 * allocate and the aligned forms through allocate_aligned; both raise one shared counter only
 * while the counting flag is set. start zeroes the count before switching counting on, so count()
 * after stop() reports only that window. Each delete form ends in free, which releases blocks from
 * both allocators.
 */
#include "allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {

// The game runs on one thread; the counter only needs to see that one.
bool counting = false;
std::uint64_t allocations = 0;

void* allocate(std::size_t size)
{
    if (counting)
        ++allocations;
    // A zero-byte request still gets a distinct block, as operator new must return one, and a null
    // malloc(0) here would have thrown.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void* allocate_aligned(std::size_t size, std::align_val_t alignment)
{
    if (counting)
        ++allocations;
    const std::size_t align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded))
        return memory;
    throw std::bad_alloc();
}

} // namespace

namespace allocation_counter {

void start()
{
    // The count is zeroed before counting turns on, so nothing left from an earlier window leaks
    // in.
    allocations = 0;
    counting = true;
}

void stop()
{
    counting = false;
}

std::uint64_t count()
{
    return allocations;
}

} // namespace allocation_counter

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms turn allocate's bad_alloc into a null result.
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocate_aligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocate_aligned(size, alignment);
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
// Sized forms ignore the size, because free needs none.
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}
