/*
 * Bump allocation out of a fixed frame buffer kept in the global state, with the global allocator
 * taking every request the buffer cannot serve. allocate_local advances the frame pointer under
 * the frame mutex, and update rewinds it to the buffer start. free_local gives bytes back only
 * when they are the most recent block. local_allocator_guard records the frame pointer when it is
 * built and rewinds to it when it is destroyed, so nested guards release in reverse order.
 */
#include <lintel/memory/frame_allocator.h>

#include <lintel/memory/global_allocator.h>

#include "global_state.h"

#include <cstdint>

namespace memory {

namespace {

std::uintptr_t address_of(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

std::uintptr_t buffer_begin(const detail::GlobalState& state) { return address_of(state.frame_buffer); }

std::uintptr_t buffer_end(const detail::GlobalState& state) { return buffer_begin(state) + detail::FRAME_BUFFER_SIZE; }

bool inside_buffer(const detail::GlobalState& state, const void* pointer)
{
    return address_of(pointer) >= buffer_begin(state) && address_of(pointer) < buffer_end(state);
}

} // namespace

void update()
{
    detail::GlobalState* state = detail::global_state();
    if (state == nullptr)
        return;
    std::lock_guard lock(state->frame_mutex);
    // Rewinds the whole buffer at once, so blocks handed out earlier in the frame must no longer
    // be used.
    state->frame_pointer = state->frame_buffer;
}

void* allocate_local(std::size_t size)
{
    detail::GlobalState* state = detail::global_state();
    if (state == nullptr)
        return allocate(size);
    std::lock_guard lock(state->frame_mutex);
    // Compared as the bytes left, so a huge size cannot wrap the pointer past the end.
    const std::size_t remaining = buffer_end(*state) - address_of(state->frame_pointer);
    if (size > remaining)
        return allocate(size);
    void* block = state->frame_pointer;
    state->frame_pointer += size;
    return block;
}

void free_local(void* ptr, std::size_t size)
{
    detail::GlobalState* state = detail::global_state();
    if (state == nullptr)
        return free(ptr, size);
    std::lock_guard lock(state->frame_mutex);
    if (!inside_buffer(*state, ptr)) {
        free(ptr, size);
        return;
    }
    // Only the top block is undone. After blocks of 100 and 28 bytes the pointer sits at 128, and
    // freeing the block at 100 gives 128 - 100 == 28, which rewinds. Freeing the first block gives
    // 128 != 100, so its bytes wait for update or a guard.
    if (address_of(state->frame_pointer) - address_of(ptr) == size)
        state->frame_pointer = static_cast<unsigned char*>(ptr);
}

void* current_local_allocator_pointer()
{
    detail::GlobalState* state = detail::global_state();
    return state != nullptr ? state->frame_pointer : nullptr;
}

void free_all_local_up_to(void* position)
{
    detail::GlobalState* state = detail::global_state();
    if (state == nullptr)
        return;
    std::lock_guard lock(state->frame_mutex);
    // The end itself is a valid frame pointer: a guard may record a full buffer.
    if (address_of(position) >= buffer_begin(*state) && address_of(position) <= buffer_end(*state))
        state->frame_pointer = static_cast<unsigned char*>(position);
}

local_allocator_guard::local_allocator_guard() : m_position(current_local_allocator_pointer()) {}

local_allocator_guard::~local_allocator_guard() { free_all_local_up_to(m_position); }

} // namespace memory
