#pragma once

#include <lintel/memory/object_allocator.h>
#include <lintel/memory/statistics.h>

#include <array>
#include <cstddef>
#include <mutex>

namespace memory::detail {

inline constexpr std::size_t FRAME_BUFFER_SIZE = 65536;
// Powers of two from 8 to 1,024 plus 8 bytes, ascending for the binary search.
inline constexpr std::array<std::size_t, POOL_COUNT> POOL_OBJECT_SIZES{16, 24, 40, 72, 136, 264, 520, 1032};

// Everything memory::initialize creates, in one heap block.
struct GlobalState {
    GlobalState();

    object_allocator pools[POOL_COUNT];
    FallbackStats fallback;
    unsigned char frame_buffer[FRAME_BUFFER_SIZE];
    unsigned char* frame_pointer;  // next free byte of the frame buffer
    std::mutex frame_mutex;
};

// Null while the memory unit is not initialised.
GlobalState* global_state();

} // namespace memory::detail
