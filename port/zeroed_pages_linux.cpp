#include "port/zeroed_pages.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

namespace {

std::size_t MappedLength(std::size_t bytes) {
    return (bytes + CZeroedPages::kHugePageBytes - 1) & ~(CZeroedPages::kHugePageBytes - 1);
}

// Maps one huge page more than the block needs and keeps the part that starts at a 2 MB boundary. The
// advice may fail (a kernel without huge pages): the block then serves on small pages.
void* MapAligned(std::size_t bytes) {
    const std::size_t length = MappedLength(bytes);
    const std::size_t span = length + CZeroedPages::kHugePageBytes;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto raw = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = (raw + CZeroedPages::kHugePageBytes - 1) & ~(CZeroedPages::kHugePageBytes - 1);
    const std::uintptr_t end = start + length;
    if (start > raw) munmap(mapped, start - raw);
    if (raw + span > end) munmap(reinterpret_cast<void*>(end), raw + span - end);
    madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(start);
}

}  // namespace

CZeroedPages::CZeroedPages(std::size_t bytes) : m_bytes(bytes) {
    if (bytes == 0) return;
    m_block = IsMapped() ? MapAligned(bytes) : std::calloc(bytes, 1);
    if (!m_block) {
        m_bytes = 0;
        throw std::bad_alloc();
    }
}

CZeroedPages::CZeroedPages(CZeroedPages&& other) noexcept
    : m_block(std::exchange(other.m_block, nullptr)), m_bytes(std::exchange(other.m_bytes, 0)) {}

CZeroedPages& CZeroedPages::operator=(CZeroedPages&& other) noexcept {
    if (this != &other) {
        Free();
        m_block = std::exchange(other.m_block, nullptr);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

void CZeroedPages::Free() {
    if (!m_block) return;
    if (IsMapped())
        munmap(m_block, MappedLength(m_bytes));
    else
        std::free(m_block);
    m_block = nullptr;
    m_bytes = 0;
}
