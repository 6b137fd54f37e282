#pragma once

#include <lintel/export.h>

#include <cstddef>

namespace memory {

// Creates the eight pools and the frame buffer; does nothing when they exist.
LINTEL_API void initialize();
// Releases every pool page and the frame buffer.
LINTEL_API void shutdown();

// Sizes up to 1,032 bytes come from the smallest fitting pool, larger ones from the heap.
// Size 0 gives null; a pool failure gives null. Before initialize the heap serves everything.
LINTEL_API void* allocate(std::size_t size);
// The size must be the one given to allocate: it chooses the pool.
LINTEL_API void free(void* ptr, std::size_t size);

} // namespace memory
