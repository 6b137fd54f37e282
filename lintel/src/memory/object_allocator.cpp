/*
 * A fixed-size object pool that carves malloc'd pages into equal blocks and threads the free ones
 * into a singly linked list stored in their own first bytes. Each page starts with a link to the
 * next page and optional alignment bytes. Then, for each block, come a header, padding, the
 * object, padding and inter-block alignment, which first_object, block_stride and header_of all
 * recompute from the configuration. allocate and free take the mutex, keep the statistics and set
 * the header's in_use flag, which free_empty_pages and get_allocated_blocks read back page by
 * page. With debug checks, bytes are filled with patterns and every free is validated before
 * anything changes.
 */
#include <lintel/memory/object_allocator.h>

#include "poisoning.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace memory {

namespace {

constexpr std::size_t PAGE_LINK_SIZE = sizeof(void*);
constexpr std::size_t HEADER_SIZE = sizeof(object_allocator::HeaderBlock);

// Objects sit at any byte address, so links are copied rather than read through a pointer.
void* load_link(const void* where)
{
    void* link = nullptr;
    std::memcpy(&link, where, sizeof link);
    return link;
}

void store_link(void* where, const void* link) { std::memcpy(where, &link, sizeof link); }

unsigned char* next_page(const unsigned char* page) { return static_cast<unsigned char*>(load_link(page)); }

} // namespace

object_allocator::Configuration::Configuration(std::uint32_t objects_per_page, std::uint32_t max_pages,
                                               bool debug_checks, std::uint32_t pad_bytes, std::uint32_t alignment)
    : objects_per_page(objects_per_page),
      max_pages(max_pages),
      debug_checks(debug_checks),
      pad_bytes(pad_bytes),
      alignment(alignment),
      leading_align_bytes(0),
      inter_align_bytes(0)
{
}

object_allocator::object_allocator(std::size_t object_size, const Configuration& config) : m_config(config)
{
    // A page without blocks could never serve a request.
    m_config.objects_per_page = std::max<std::uint32_t>(m_config.objects_per_page, 1);
    // A free object must hold the free-list link.
    m_stats.object_size = std::max(object_size, sizeof(GenericObject));

    const std::uint64_t pad = m_config.pad_bytes;
    m_config.leading_align_bytes = 0;
    m_config.inter_align_bytes = 0;
    // Example with alignment 16, pad 4 and an 8-byte header: leading = (16 - 20 % 16) % 16 = 12,
    // so the first object lands at 8 + 12 + 8 + 4 = 32. With a 24-byte object, inter = (16 - 40 %
    // 16) % 16 = 8, which gives a stride of 48, a multiple of 16.
    if (const std::uint64_t a = m_config.alignment; a != 0) {
        // Objects land on multiples of the alignment counted from the page start (malloc aligns pages to 16).
        m_config.leading_align_bytes = static_cast<std::uint32_t>((a - (PAGE_LINK_SIZE + HEADER_SIZE + pad) % a) % a);
        m_config.inter_align_bytes = static_cast<std::uint32_t>((a - (HEADER_SIZE + m_stats.object_size + 2 * pad) % a) % a);
    }
    const std::uint64_t count = m_config.objects_per_page;
    // The last block has no inter-block alignment after it, hence count - 1.
    m_stats.page_size = PAGE_LINK_SIZE + m_config.leading_align_bytes +
                        count * (HEADER_SIZE + m_stats.object_size + 2 * pad) + (count - 1) * m_config.inter_align_bytes;
    // The first page is made at once, so construction throws the allocator's exceptions when no
    // page can be had.
    allocate_page();
}

object_allocator::~object_allocator()
{
    // The next link lives inside the page, so it is read before the page is freed.
    for (unsigned char* page = m_page_list; page != nullptr;) {
        unsigned char* next = next_page(page);
        release_page(page);
        page = next;
    }
}

void* object_allocator::allocate()
{
    std::lock_guard lock(m_mutex);
    // Throws E_NO_PAGES or E_NO_MEMORY; nothing has changed by then.
    if (m_free_list == nullptr)
        allocate_page();

    auto* object = reinterpret_cast<unsigned char*>(m_free_list);
    // Free objects are poisoned, so the stored link is made readable before it is loaded.
    detail::unpoison(object, m_stats.object_size);
    m_free_list = static_cast<GenericObject*>(load_link(object));
    if (m_config.debug_checks)
        std::memset(object, ALLOCATED_PATTERN, m_stats.object_size);

    ++m_stats.allocations;
    ++m_stats.objects_in_use;
    --m_stats.free_objects;
    m_stats.most_objects_in_use = std::max(m_stats.most_objects_in_use, m_stats.objects_in_use);

    HeaderBlock* header = header_of(object);
    header->in_use = 1;
    // The running allocation count, so the first allocation is numbered 1.
    header->allocation_number = m_stats.allocations;
    return object;
}

void object_allocator::free(void* object)
{
    std::lock_guard lock(m_mutex);
    auto* bytes = static_cast<unsigned char*>(object);
    // Validation throws before the free list or statistics change; without debug checks the
    // pointer is pushed as given.
    if (m_config.debug_checks)
        validate_free(bytes);
    push_free(bytes);
    ++m_stats.deallocations;
    --m_stats.objects_in_use;
    ++m_stats.free_objects;
    // A cleared in_use flag is what free_empty_pages, get_allocated_blocks and the double-free
    // check read.
    header_of(bytes)->in_use = 0;
}

unsigned int object_allocator::free_empty_pages()
{
    // Reserved up front so nothing can throw once pages start being unlinked.
    std::vector<unsigned char*, mallocator<unsigned char*>> kept_free_objects;
    std::vector<unsigned char*, mallocator<unsigned char*>> empty_pages;
    // The free count bounds the kept list, because the blocks of a dropped page are removed again
    // before the next page is scanned. The page count bounds the empty list.
    kept_free_objects.reserve(m_stats.free_objects);
    empty_pages.reserve(m_stats.pages_in_use);

    const std::size_t stride = block_stride();
    unsigned char* previous = nullptr;
    for (unsigned char* page = m_page_list; page != nullptr;) {
        unsigned char* next = next_page(page);
        const std::size_t noted_before = kept_free_objects.size();
        unsigned char* object = first_object(page);
        for (std::uint32_t k = 0; k < m_config.objects_per_page; ++k, object += stride)
            if (block_is_free(reinterpret_cast<GenericObject*>(object)))
                kept_free_objects.push_back(object);

        // Every block of the page is free, so the page is unlinked and previous keeps pointing at
        // the last kept page.
        if (kept_free_objects.size() - noted_before == m_config.objects_per_page) {
            kept_free_objects.resize(noted_before);
            if (previous != nullptr)
                store_link(previous, next);
            else
                m_page_list = next;
            empty_pages.push_back(page);
            --m_stats.pages_in_use;
            m_stats.free_objects -= m_config.objects_per_page;
        } else {
            previous = page;
        }
        page = next;
    }

    for (unsigned char* page : empty_pages)
        release_page(page);
    // The old free list runs through released pages, so it is rebuilt only from the free blocks of
    // kept pages.
    m_free_list = nullptr;
    for (unsigned char* object : kept_free_objects)
        push_free(object);
    return static_cast<unsigned int>(empty_pages.size());
}

object_allocator::HeaderList object_allocator::get_allocated_blocks() const
{
    HeaderList blocks;
    blocks.reserve(m_stats.objects_in_use);
    const std::size_t stride = block_stride();
    for (unsigned char* page = m_page_list; page != nullptr; page = next_page(page)) {
        unsigned char* object = first_object(page);
        for (std::uint32_t k = 0; k < m_config.objects_per_page; ++k, object += stride)
            if (const HeaderBlock* header = header_of(object); header->in_use == 1)
                blocks.push_back(*header);
    }
    return blocks;
}

const object_allocator::Stats& object_allocator::get_stats() const { return m_stats; }

const object_allocator::Configuration& object_allocator::get_config() const { return m_config; }

void object_allocator::allocate_page()
{
    // A max_pages of 0 means no limit.
    if (m_config.max_pages != 0 && m_stats.pages_in_use >= m_config.max_pages)
        throw OAException(OAException::E_NO_PAGES, "Failed to allocate a new page. Page number limit reached.");
    auto* page = static_cast<unsigned char*>(std::malloc(m_stats.page_size));
    if (page == nullptr)
        throw OAException(OAException::E_NO_MEMORY, "::operator new failed when trying to allocate a new page.");

    const bool debug = m_config.debug_checks;
    const std::size_t pad = m_config.pad_bytes;
    const std::size_t size = m_stats.object_size;
    if (debug)
        std::memset(page, UNALLOCATED_PATTERN, m_stats.page_size);
    store_link(page, m_page_list);
    m_page_list = page;
    if (debug)
        std::memset(page + PAGE_LINK_SIZE, ALIGN_PATTERN, m_config.leading_align_bytes);

    unsigned char* object = first_object(page);
    for (std::uint32_t k = 0; k < m_config.objects_per_page; ++k, object += block_stride()) {
        // A zeroed header marks the block free, with allocation number 0.
        std::memset(header_of(object), 0, HEADER_SIZE);
        if (debug)
            std::memset(object - pad, PAD_PATTERN, pad);
        // Blocks are pushed in address order, so the page's last block becomes the head and is
        // handed out first.
        push_free(object);
        if (debug) {
            std::memset(object + size, PAD_PATTERN, pad);
            // No alignment bytes follow the last block, matching page_size.
            if (k + 1 < m_config.objects_per_page)
                std::memset(object + size + pad, ALIGN_PATTERN, m_config.inter_align_bytes);
        }
    }
    ++m_stats.pages_in_use;
    m_stats.free_objects += m_config.objects_per_page;
}

void object_allocator::validate_free(unsigned char* object)
{
    if (!is_object_start(object))
        throw OAException(OAException::E_BAD_BOUNDARY, "Can't free a block that doesn't belong to the memory manager.");
    // Guards first: a corrupted block is reported even when it is already free.
    if (!guards_intact(object))
        throw OAException(OAException::E_CORRUPTED_BLOCK, "The block trying to be freed has been corrupted.");
    if (header_of(object)->in_use != 1)
        throw OAException(OAException::E_MULTIPLE_FREE,
                          "Could not free a memory block because it had already been freed.");
    // The freed pattern goes in first; push_free then stores the link over its first bytes.
    std::memset(object, FREED_PATTERN, m_stats.object_size);
}

bool object_allocator::block_is_free(GenericObject* object) const { return header_of(object)->in_use == 0; }

unsigned char* object_allocator::first_object(unsigned char* page) const
{
    return page + PAGE_LINK_SIZE + m_config.leading_align_bytes + HEADER_SIZE + m_config.pad_bytes;
}

std::size_t object_allocator::block_stride() const
{
    return HEADER_SIZE + m_stats.object_size + 2 * std::size_t{m_config.pad_bytes} + m_config.inter_align_bytes;
}

object_allocator::HeaderBlock* object_allocator::header_of(void* object) const
{
    // The header sits pad + header bytes before the object: 12 bytes before it for a pad of 4 and
    // an 8-byte header.
    return reinterpret_cast<HeaderBlock*>(static_cast<unsigned char*>(object) - m_config.pad_bytes - HEADER_SIZE);
}

bool object_allocator::is_object_start(const void* address) const
{
    // Same answer as walking every block of every page, one range test per page.
    const auto where = reinterpret_cast<std::uintptr_t>(address);
    const std::size_t stride = block_stride();
    for (unsigned char* page = m_page_list; page != nullptr; page = next_page(page)) {
        const auto first = reinterpret_cast<std::uintptr_t>(first_object(page));
        const std::uintptr_t last = first + (m_config.objects_per_page - 1) * stride;
        // With a stride of 48 and three blocks per page, last is first + 96. Address first + 48
        // passes, while first + 50 fails the modulo test.
        if (where >= first && where <= last && (where - first) % stride == 0)
            return true;
    }
    return false;
}

bool object_allocator::guards_intact(const unsigned char* object) const
{
    const std::size_t pad = m_config.pad_bytes;
    const auto is_pad = [](unsigned char byte) { return byte == PAD_PATTERN; };
    // With no padding both ranges are empty, and all_of returns true.
    return std::all_of(object - pad, object, is_pad) &&
           std::all_of(object + m_stats.object_size, object + m_stats.object_size + pad, is_pad);
}

void object_allocator::push_free(void* object)
{
    detail::unpoison(object, m_stats.object_size);
    store_link(object, m_free_list);
    m_free_list = static_cast<GenericObject*>(object);
    // Poisoning after the store also covers the link, so every later read of it unpoisons first.
    detail::poison(object, m_stats.object_size);
}

void object_allocator::release_page(unsigned char* page) const
{
    // Clears the poisoning of the page's free blocks before the page goes back to the heap.
    detail::unpoison(page, m_stats.page_size);
    std::free(page);
}

} // namespace memory
