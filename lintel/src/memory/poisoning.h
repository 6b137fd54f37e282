#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace memory::detail {

// Free pool objects are poisoned under AddressSanitizer so a use after free is
// reported; the pool unpoisons whatever it touches itself. No-ops otherwise.
inline void poison(const void* address, std::size_t size)
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(address, size);
#else
    (void)address;
    (void)size;
#endif
}

inline void unpoison(const void* address, std::size_t size)
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(address, size);
#else
    (void)address;
    (void)size;
#endif
}

} // namespace memory::detail
