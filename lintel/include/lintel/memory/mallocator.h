#pragma once

#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>

namespace memory {

// A standard allocator on malloc/free, so the pools' own bookkeeping never
// goes through operator new.
template <typename T>
struct mallocator {
    using value_type = T;

    mallocator() noexcept = default;
    template <typename U>
    mallocator(const mallocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        if (void* block = std::malloc(count * sizeof(T)))
            return static_cast<T*>(block);
        throw std::bad_alloc();
    }

    void deallocate(T* block, std::size_t) noexcept { std::free(block); }
};

template <typename T, typename U>
bool operator==(const mallocator<T>&, const mallocator<U>&) noexcept
{
    return true;
}

} // namespace memory
