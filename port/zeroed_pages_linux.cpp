#include "port/zeroed_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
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

// The mapping of a block freed, kept for the next block of the process that takes a mapping, so that a
// document closed and the next one loaded fault none of their id array's pages in anew (about a thousand
// at 100,000 lines). Only its first `written` bytes may hold other than zero: they are zeroed when it is
// taken again. One only, of at most kSpareMostBytes; of two the larger stays.
constexpr std::size_t kSpareMostBytes = std::size_t(64) << 20;

struct SpareMapping {
    std::mutex lock;
    void* block = nullptr;
    std::size_t length = 0;
    std::size_t written = 0;
};

SpareMapping& TheSpare() {
    static SpareMapping* spare = new SpareMapping;  // lives for the whole process
    return *spare;
}

// The kept mapping when it is `length` long or longer (and so at a 2 MB boundary on huge pages when
// `length` asks for them), zeroed; its length in `length`. Null when none such is kept.
void* TakeSpare(std::size_t& length) {
    SpareMapping& spare = TheSpare();
    void* block;
    std::size_t written;
    {
        std::lock_guard<std::mutex> guard(spare.lock);
        if (!spare.block || spare.length < length) return nullptr;
        block = std::exchange(spare.block, nullptr);
        length = std::exchange(spare.length, 0);
        written = spare.written;
    }
    std::memset(block, 0, written);
    return block;
}

// Keeps a freed mapping as the spare, or unmaps it (or the spare it replaces).
void KeepOrUnmap(void* block, std::size_t length, std::size_t written) {
    SpareMapping& spare = TheSpare();
    if (length <= kSpareMostBytes) {
        std::lock_guard<std::mutex> guard(spare.lock);
        if (length > spare.length) {
            std::swap(block, spare.block);
            std::swap(length, spare.length);
            spare.written = written;
        }
    }
    if (block) munmap(block, length);
}

// Zeroed pages of at least `length` (MappedLength of some size), the spare or a new mapping; `length`
// becomes the mapped length. Null when the system gives no memory.
void* TakeZeroed(std::size_t& length) {
    if (void* block = TakeSpare(length)) return block;
    return MapZeroed(length);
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
    if (m_mapped) {
        m_length = MappedLength(bytes);
        m_block = TakeZeroed(m_length);
    } else {
        m_block = std::calloc(bytes, 1);
    }
    if (!m_block) {
        m_bytes = m_length = 0;
        m_mapped = false;
        throw std::bad_alloc();
    }
}

CZeroedPages::CZeroedPages(CZeroedPages&& other) noexcept
    : m_block(std::exchange(other.m_block, nullptr)),
      m_bytes(std::exchange(other.m_bytes, 0)),
      m_length(std::exchange(other.m_length, 0)),
      m_mapped(std::exchange(other.m_mapped, false)) {}

CZeroedPages& CZeroedPages::operator=(CZeroedPages&& other) noexcept {
    if (this != &other) {
        Free();
        m_block = std::exchange(other.m_block, nullptr);
        m_bytes = std::exchange(other.m_bytes, 0);
        m_length = std::exchange(other.m_length, 0);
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
    std::size_t length = MappedLength(bytes);
    if (m_mapped && length <= m_length) {  // the mapping has the room, zeroed
        m_bytes = bytes;
        return;
    }
    void* block = nullptr;
    if (m_mapped) {
        block = Remap(m_block, m_length, length);
    } else if ((block = TakeZeroed(length))) {
        if (m_bytes) std::memcpy(block, m_block, m_bytes);
        Free();
    }
    if (!block) throw std::bad_alloc();
    m_block = block;
    m_bytes = bytes;
    m_length = length;
    m_mapped = true;
}

void CZeroedPages::Free() {
    if (!m_block) return;
    if (m_mapped)
        KeepOrUnmap(m_block, m_length, m_bytes);
    else
        std::free(m_block);
    m_block = nullptr;
    m_bytes = m_length = 0;
    m_mapped = false;
}

void GiveSpareZeroedPagesBack() {
    SpareMapping& spare = TheSpare();
    void* block;
    std::size_t length;
    {
        std::lock_guard<std::mutex> guard(spare.lock);
        block = std::exchange(spare.block, nullptr);
        length = std::exchange(spare.length, 0);
    }
    if (block) munmap(block, length);
}
