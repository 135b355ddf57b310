#include "port/zeroed_pages.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>
#include <utility>

namespace {

std::size_t MappedLength(std::size_t bytes) { return (bytes + kHugePageBytes - 1) & ~(kHugePageBytes - 1); }

}  // namespace

CZeroedPages::CZeroedPages(std::size_t bytes) : m_bytes(bytes) {
    if (bytes == 0) return;
    m_block = IsMapped() ? MapHugePageAligned(MappedLength(bytes)) : std::calloc(bytes, 1);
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
