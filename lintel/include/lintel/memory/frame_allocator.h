#pragma once

#include <lintel/export.h>

#include <cstddef>

namespace memory {

// Rewinds the frame buffer, giving back every frame allocation at once.
LINTEL_API void update();

// Bumps the frame pointer (no alignment); falls back to memory::allocate when the buffer is full.
LINTEL_API void* allocate_local(std::size_t size);
// Only the last frame allocation rewinds the pointer; other frame pointers are ignored.
LINTEL_API void free_local(void* ptr, std::size_t size);
LINTEL_API void* current_local_allocator_pointer();
LINTEL_API void free_all_local_up_to(void* position);

// Gives back every frame allocation made during its lifetime.
class LINTEL_API local_allocator_guard {
public:
    local_allocator_guard();
    ~local_allocator_guard();

    local_allocator_guard(const local_allocator_guard&) = delete;
    local_allocator_guard& operator=(const local_allocator_guard&) = delete;

private:
    void* m_position;
};

} // namespace memory
