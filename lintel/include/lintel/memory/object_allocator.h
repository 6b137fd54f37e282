#pragma once

#include <lintel/export.h>
#include <lintel/memory/mallocator.h>
#include <lintel/memory/oa_exception.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace memory {

// Laid over the first 8 bytes of a free object to chain the free list.
struct GenericObject {
    GenericObject* next;
};

// A pool of fixed-size objects cut from heap pages. Each block is a 5-byte
// header, pad bytes, the object, pad bytes; pages hold a link then the blocks.
class LINTEL_API object_allocator {
public:
    static constexpr unsigned char UNALLOCATED_PATTERN = 0xAA;
    static constexpr unsigned char ALLOCATED_PATTERN = 0xBB;
    static constexpr unsigned char FREED_PATTERN = 0xCC;
    static constexpr unsigned char PAD_PATTERN = 0xDD;
    static constexpr unsigned char ALIGN_PATTERN = 0xEE;

    struct LINTEL_API Configuration {
        std::uint32_t objects_per_page;
        std::uint32_t max_pages;           // 0: no limit
        bool debug_checks;                 // fill patterns and validate every free
        std::uint32_t pad_bytes;           // guard bytes on each side of an object
        std::uint32_t alignment;           // 0: none
        std::uint32_t leading_align_bytes; // computed by the pool
        std::uint32_t inter_align_bytes;   // computed by the pool

        Configuration(std::uint32_t objects_per_page = 4, std::uint32_t max_pages = 0, bool debug_checks = false,
                      std::uint32_t pad_bytes = 0, std::uint32_t alignment = 0);
    };

    struct Stats {
        std::uint64_t object_size = 0;
        std::uint64_t page_size = 0;
        std::uint32_t free_objects = 0;
        std::uint32_t objects_in_use = 0;
        std::uint32_t pages_in_use = 0;
        std::uint32_t most_objects_in_use = 0;
        std::uint32_t allocations = 0;
        std::uint32_t deallocations = 0;
    };

#pragma pack(push, 1)
    struct HeaderBlock {
        std::uint8_t in_use;                // 1 while handed out
        std::uint32_t allocation_number;    // the pool's allocations count when handed out
    };
#pragma pack(pop)
    static_assert(sizeof(HeaderBlock) == 5);

    using HeaderList = std::vector<HeaderBlock, mallocator<HeaderBlock>>;

    // Takes the first page at once; throws OAException when it cannot.
    object_allocator(std::size_t object_size, const Configuration& config);
    ~object_allocator();

    object_allocator(const object_allocator&) = delete;
    object_allocator& operator=(const object_allocator&) = delete;

    // Throws OAException E_NO_MEMORY or E_NO_PAGES when a page is needed and cannot be had.
    void* allocate();
    // With debug checks throws E_BAD_BOUNDARY, E_CORRUPTED_BLOCK or E_MULTIPLE_FREE, in that order.
    void free(void* object);
    // Releases the pages all of whose blocks are free. Takes no lock.
    unsigned int free_empty_pages();
    HeaderList get_allocated_blocks() const;

    const Stats& get_stats() const;
    const Configuration& get_config() const;

private:
    void allocate_page();
    bool block_is_free(GenericObject* object) const;

    unsigned char* first_object(unsigned char* page) const;
    std::size_t block_stride() const;
    HeaderBlock* header_of(void* object) const;
    // Debug checks of free, in order; throws, else fills the object with FREED_PATTERN.
    [[gnu::noinline]] void validate_free(unsigned char* object);
    bool is_object_start(const void* address) const;
    bool guards_intact(const unsigned char* object) const;
    void push_free(void* object);
    void release_page(unsigned char* page) const;

    Configuration m_config;
    Stats m_stats;
    unsigned char* m_page_list = nullptr;
    GenericObject* m_free_list = nullptr;
    std::mutex m_mutex;
};

} // namespace memory
