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

struct SizeClass {
    std::vector<void*> free; // room for every block of the class, so giving one back never allocates
    std::size_t blocks = 0;  // made from the heap
};

std::array<SizeClass, CLASS_COUNT>& size_classes()
{
    // Never destroyed: subscriptions may end during static destruction.
    static auto* classes = new std::array<SizeClass, CLASS_COUNT>();
    return *classes;
}

std::size_t size_class(std::size_t size)
{
    return (size + CLASS_BYTES - 1) / CLASS_BYTES - 1;
}

} // namespace

void* HandlerFunction::operator new(std::size_t size)
{
    const std::size_t index = size_class(size);
    if (!REUSE_BLOCKS || index >= CLASS_COUNT)
        return ::operator new(size);
    SizeClass& blocks = size_classes()[index];
    if (!blocks.free.empty()) {
        void* block = blocks.free.back();
        blocks.free.pop_back();
        return block;
    }
    if (blocks.free.capacity() < ++blocks.blocks)
        blocks.free.reserve(2 * blocks.blocks);
    // Whole classes, so that a block serves any size of its class.
    return ::operator new((index + 1) * CLASS_BYTES);
}

void HandlerFunction::operator delete(void* memory, std::size_t size)
{
    if (!memory)
        return;
    const std::size_t index = size_class(size);
    if (REUSE_BLOCKS && index < CLASS_COUNT) {
        size_classes()[index].free.push_back(memory);
        return;
    }
    ::operator delete(memory);
}

} // namespace event
