// Zeroed arrays for tables of many megabytes that are read in scattered order. One of 2 MB or more is
// mapped at a 2 MB boundary and the kernel is asked to back it with huge pages, so that look-ups spread
// over it cost one TLB entry per 2 MB instead of one per 4 KB page; a smaller one comes from the C library.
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
    // Whether the block was mapped on its own (and asked for huge pages) rather than taken from the heap:
    // blocks from kHugePageBytes on are.
    bool IsMapped() const { return m_bytes >= kHugePageBytes; }

private:
    void Free();

    void* m_block = nullptr;
    std::size_t m_bytes = 0;
};
