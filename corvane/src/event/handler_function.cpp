/*
 * Sends every allocation and release of HandlerFunction objects through the shared block pool,
 * with the size passed both ways.
 */
#include <corvane/event/handler_function.h>

#include <corvane/core/block_pool.h>

namespace event {

void* HandlerFunction::operator new(std::size_t size)
{
    return core::detail::BlockPool::shared().allocate(size);
}

void HandlerFunction::operator delete(void* memory, std::size_t size)
{
    core::detail::BlockPool::shared().free(memory, size);
}

} // namespace event
