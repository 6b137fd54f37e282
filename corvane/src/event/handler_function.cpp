#include <corvane/event/handler_function.h>

#include <array>
#include <new>
#include <vector>

namespace event {

namespace {

// Blocks by size class of 16 bytes; larger subscriptions use the heap as usual. The game runs
// on one thread.
constexpr std::size_t CLASS_BYTES = 16;
constexpr std::size_t CLASS_COUNT = 8;

// Under AddressSanitizer every block goes back to the heap, so a use after an unsubscription is
// still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool REUSE_BLOCKS = false;
#else
constexpr bool REUSE_BLOCKS = true;
#endif

std::array<std::vector<void*>, CLASS_COUNT>& free_blocks()
{
    // Never destroyed: subscriptions may end during static destruction.
    static auto* blocks = new std::array<std::vector<void*>, CLASS_COUNT>();
    return *blocks;
}

std::size_t size_class(std::size_t size)
{
    return (size + CLASS_BYTES - 1) / CLASS_BYTES - 1;
}

} // namespace

void* HandlerFunction::operator new(std::size_t size)
{
    const std::size_t index = size_class(size);
    if (REUSE_BLOCKS && index < CLASS_COUNT && !free_blocks()[index].empty()) {
        void* block = free_blocks()[index].back();
        free_blocks()[index].pop_back();
        return block;
    }
    // Whole classes, so that a block serves any size of its class.
    return ::operator new(index < CLASS_COUNT ? (index + 1) * CLASS_BYTES : size);
}

void HandlerFunction::operator delete(void* memory, std::size_t size)
{
    if (!memory)
        return;
    const std::size_t index = size_class(size);
    if (REUSE_BLOCKS && index < CLASS_COUNT) {
        free_blocks()[index].push_back(memory);
        return;
    }
    ::operator delete(memory);
}

} // namespace event
