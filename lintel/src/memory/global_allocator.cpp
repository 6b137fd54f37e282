#include <lintel/memory/global_allocator.h>

#include "global_state.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <new>

namespace memory {

namespace detail {

namespace {

GlobalState* g_state = nullptr;

#if defined(NDEBUG)
constexpr bool VALIDATE_FREES = false;
#else
// Debug builds refuse a wrong size, a stray pointer or a double free instead of corrupting a pool.
constexpr bool VALIDATE_FREES = true;
#endif

object_allocator::Configuration pool_config(std::uint32_t objects_per_page)
{
    return object_allocator::Configuration(objects_per_page, 0, VALIDATE_FREES, 0, 0);
}

} // namespace

GlobalState::GlobalState()
    : pools{{POOL_OBJECT_SIZES[0], pool_config(512)}, {POOL_OBJECT_SIZES[1], pool_config(256)},
            {POOL_OBJECT_SIZES[2], pool_config(128)}, {POOL_OBJECT_SIZES[3], pool_config(64)},
            {POOL_OBJECT_SIZES[4], pool_config(32)},  {POOL_OBJECT_SIZES[5], pool_config(16)},
            {POOL_OBJECT_SIZES[6], pool_config(8)},   {POOL_OBJECT_SIZES[7], pool_config(4)}},
      fallback{},
      frame_pointer(frame_buffer)
{
}

GlobalState* global_state() { return g_state; }

} // namespace detail

namespace {

// The first pool whose objects are at least size bytes, or POOL_COUNT. The sizes are
// 2^(i+3) + 8, so the index comes from the bit width of size - 9 instead of a search.
std::size_t pool_index(std::size_t size)
{
    constexpr std::size_t SMALLEST = detail::POOL_OBJECT_SIZES.front();
    if (size <= SMALLEST)
        return 0;
    const std::size_t index = static_cast<std::size_t>(std::bit_width(size - 9)) - 3;
    return index < POOL_COUNT ? index : POOL_COUNT;
}

} // namespace

void initialize()
{
    if (detail::g_state != nullptr)
        return;
    void* block = std::malloc(sizeof(detail::GlobalState));
    if (block == nullptr)
        return;  // stays absent: allocate serves every request from the heap
    try {
        detail::g_state = new (block) detail::GlobalState();
    } catch (...) {
        std::free(block);  // a pool could not get its first page
    }
}

void shutdown()
{
    if (detail::g_state == nullptr)
        return;
    // Members go in reverse: the frame mutex first, then the pools from the last to the first.
    detail::g_state->~GlobalState();
    std::free(detail::g_state);
    detail::g_state = nullptr;
}

void* allocate(std::size_t size)
{
    detail::GlobalState* state = detail::g_state;
    if (state == nullptr)
        return std::malloc(size);
    if (size == 0)
        return nullptr;
    const std::size_t index = pool_index(size);
    if (index == POOL_COUNT) {
        void* block = std::malloc(size);
        if (block == nullptr)
            return nullptr;  // a refused request is not counted as a live object
        FallbackStats& fallback = state->fallback;
        ++fallback.allocations;
        ++fallback.objects_in_use;
        fallback.most_objects_in_use = std::max(fallback.most_objects_in_use, fallback.objects_in_use);
        return block;
    }
    try {
        return state->pools[index].allocate();
    } catch (...) {
        return nullptr;
    }
}

void free(void* ptr, std::size_t size)
{
    detail::GlobalState* state = detail::g_state;
    if (ptr == nullptr || size == 0 || state == nullptr)
        return;
    const std::size_t index = pool_index(size);
    if (index == POOL_COUNT) {
        ++state->fallback.deallocations;
        --state->fallback.objects_in_use;
        std::free(ptr);
        return;
    }
    try {
        state->pools[index].free(ptr);
    } catch (const OAException&) {
        // A refused free leaves the pool as it was.
    }
}

} // namespace memory
