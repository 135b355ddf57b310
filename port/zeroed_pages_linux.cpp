#include "port/zeroed_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

// From this size a block that grows takes a mapping of its own.
constexpr std::size_t kGrowMappedFrom = std::size_t(64) << 10;

// A mapped block's length: whole huge pages from kHugePageBytes on, whole small pages below.
std::size_t MappedLength(std::size_t bytes) {
    const std::size_t unit = bytes >= kHugePageBytes ? kHugePageBytes : static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + unit - 1) & ~(unit - 1);
}

// Zeroed pages of the length (MappedLength of some size), at a 2 MB boundary and on huge pages from
// kHugePageBytes on; null when the system gives no memory.
void* MapZeroed(std::size_t length) {
    if (length >= kHugePageBytes) return MapHugePageAligned(length);
    void* block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

// Gives a mapped block of oldLength the new, larger length without copying: the kernel extends it where
// it is or moves its pages, and the pages added come zeroed. Null, the block unchanged, when it cannot.
void* Remap(void* block, std::size_t oldLength, std::size_t length) {
    if (length < kHugePageBytes) {
        void* moved = mremap(block, oldLength, length, MREMAP_MAYMOVE);
        return moved == MAP_FAILED ? nullptr : moved;
    }
    // A huge-page block stays at a 2 MB boundary: it grows in place, or its pages move to the start of a
    // new aligned mapping, which then asks for huge pages over its whole length.
    if (oldLength >= kHugePageBytes && mremap(block, oldLength, length, 0) != MAP_FAILED) return block;
    void* target = MapHugePageAligned(length);
    if (!target) return nullptr;
    if (mremap(block, oldLength, oldLength, MREMAP_MAYMOVE | MREMAP_FIXED, target) == MAP_FAILED) {
        munmap(target, length);
        return nullptr;
    }
    madvise(target, length, MADV_HUGEPAGE);
    return target;
}

}  // namespace

CZeroedPages::CZeroedPages(std::size_t bytes) : m_bytes(bytes), m_mapped(bytes >= kHugePageBytes) {
    if (bytes == 0) return;
    m_block = m_mapped ? MapHugePageAligned(MappedLength(bytes)) : std::calloc(bytes, 1);
    if (!m_block) {
        m_bytes = 0;
        m_mapped = false;
        throw std::bad_alloc();
    }
}

CZeroedPages::CZeroedPages(CZeroedPages&& other) noexcept
    : m_block(std::exchange(other.m_block, nullptr)),
      m_bytes(std::exchange(other.m_bytes, 0)),
      m_mapped(std::exchange(other.m_mapped, false)) {}

CZeroedPages& CZeroedPages::operator=(CZeroedPages&& other) noexcept {
    if (this != &other) {
        Free();
        m_block = std::exchange(other.m_block, nullptr);
        m_bytes = std::exchange(other.m_bytes, 0);
        m_mapped = std::exchange(other.m_mapped, false);
    }
    return *this;
}

void CZeroedPages::Grow(std::size_t bytes) {
    if (bytes <= m_bytes) return;
    if (!m_mapped && bytes < kGrowMappedFrom) {
        CZeroedPages grown(bytes);
        if (m_bytes) std::memcpy(grown.m_block, m_block, m_bytes);
        *this = std::move(grown);
        return;
    }
    const std::size_t length = MappedLength(bytes);
    void* block = nullptr;
    if (m_mapped) {
        block = Remap(m_block, MappedLength(m_bytes), length);
    } else if ((block = MapZeroed(length))) {
        if (m_bytes) std::memcpy(block, m_block, m_bytes);
        Free();
    }
    if (!block) throw std::bad_alloc();
    m_block = block;
    m_bytes = bytes;
    m_mapped = true;
}

void CZeroedPages::Free() {
    if (!m_block) return;
    if (m_mapped)
        munmap(m_block, MappedLength(m_bytes));
    else
        std::free(m_block);
    m_block = nullptr;
    m_bytes = 0;
    m_mapped = false;
}
