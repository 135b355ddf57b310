// Zeroed arrays for tables of many megabytes that are read in scattered order. One of 2 MB or more is
// mapped at a 2 MB boundary and the kernel is asked to back it with huge pages, so that look-ups spread
// over it cost one TLB entry per 2 MB instead of one per 4 KB page; a smaller one comes from the C library.
// A block that grows keeps its bytes: from 64 KB on it lives in a mapping of its own, which the kernel
// extends or moves without copying a byte and whose new pages it gives zeroed. The mapping of a block freed
// is kept (one, the largest, up to 64 MB) for the next block that takes a mapping, zeroed again only over
// the bytes the freed block held.
#pragma once

#include <cstddef>

#include "port/heapkit/huge_page_regions.h"

class CZeroedPages {
public:
    CZeroedPages() = default;
    // Throws std::bad_alloc when the system gives no memory.
    explicit CZeroedPages(std::size_t bytes);
    ~CZeroedPages() { Free(); }
    CZeroedPages(CZeroedPages&& other) noexcept;
    CZeroedPages& operator=(CZeroedPages&& other) noexcept;
    CZeroedPages(const CZeroedPages&) = delete;
    CZeroedPages& operator=(const CZeroedPages&) = delete;

    void* Get() const { return m_block; }
    std::size_t GetSize() const { return m_bytes; }
    // Whether the block was mapped on its own rather than taken from the heap: blocks made of
    // kHugePageBytes or more are (and are asked for huge pages), and so are those grown to 64 KB or more.
    bool IsMapped() const { return m_mapped; }

    // Makes the block `bytes` long, keeping its bytes; the new ones are zero. A size no larger than the
    // block's leaves it as it is. Throws std::bad_alloc, the block unchanged, when the system gives no memory.
    void Grow(std::size_t bytes);

private:
    void Free();

    void* m_block = nullptr;
    std::size_t m_bytes = 0;
    std::size_t m_length = 0;  // of the mapping, when mapped: it may hold more than m_bytes, zeroed
    bool m_mapped = false;
};

// Unmaps the mapping kept from a freed block, so that it no longer counts as resident.
void GiveSpareZeroedPagesBack();
