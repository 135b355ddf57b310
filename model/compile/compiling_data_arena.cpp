// Fixed-size blocks from slabs, with a free list of the blocks given back.
#include "model/compile/compiling_data_arena.h"

#include "port/heapkit/heapkit.h"

// Hands out equal blocks, taking first from the list of freed ones, then from the unused tail of
// the last slab, then from a new slab. Free puts a block on that list and, once none is live,
// drops every slab. ReleaseSlabs takes no lock itself, as Free calls it with the non-recursive
// mutex held.
CCompilingDataArena::CCompilingDataArena(std::size_t blockSize)
    : m_blockSize((blockSize + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                  alignof(std::max_align_t)) {}

CCompilingDataArena::~CCompilingDataArena() { ReleaseSlabs(); }

void* CCompilingDataArena::Allocate() {
    std::lock_guard<std::mutex> hold(m_lock);
    ++m_live;
    if (m_freeList) {
        void* block = m_freeList;
        m_freeList = *static_cast<void**>(block);
        return block;
    }
    if (m_unusedInLast == 0) {
        m_slabs.push_back(static_cast<std::byte*>(_MAllocMemory(m_blockSize * kBlocksPerSlab)));
        m_unusedInLast = kBlocksPerSlab;
    }
    // The post-decrement makes the index count up: 512 unused gives block 0, 511 gives block 1.
    return m_slabs.back() + m_blockSize * static_cast<std::size_t>(kBlocksPerSlab - m_unusedInLast--);
}

void CCompilingDataArena::Free(void* block) {
    if (!block) return;
    std::lock_guard<std::mutex> hold(m_lock);
    *static_cast<void**>(block) = m_freeList;
    // The link overwrites the block's first bytes.
    m_freeList = block;
    if (--m_live == 0) ReleaseSlabs();
}

std::int64_t CCompilingDataArena::GetLiveCount() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_live;
}

std::int64_t CCompilingDataArena::GetSlabCount() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return static_cast<std::int64_t>(m_slabs.size());
}

void CCompilingDataArena::ReleaseSlabs() {
    for (std::byte* slab : m_slabs) MFreeMemory(slab);
    m_slabs.clear();
    m_freeList = nullptr;
    m_unusedInLast = 0;
}
