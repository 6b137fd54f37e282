#pragma once

#include <lintel/export.h>
#include <lintel/memory/object_allocator.h>

#include <cstddef>
#include <cstdint>

namespace memory {

inline constexpr std::size_t POOL_COUNT = 8;

// Counts of the requests no pool serves.
struct FallbackStats {
    std::uint32_t objects_in_use = 0;
    std::uint32_t most_objects_in_use = 0;
    std::uint32_t allocations = 0;
    std::uint32_t deallocations = 0;
};

// Null before initialize, after shutdown or for an index past the last pool.
LINTEL_API const object_allocator* get_pool(std::size_t index);
LINTEL_API const FallbackStats* get_fallback_stats();

// One ImGui tree node per pool, then "Fallback stats"; reads the counters without locks.
LINTEL_API void to_gui();

} // namespace memory
