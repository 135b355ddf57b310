// CRecordPool: a block pool behind a lock; CRecordSpares: runs of its blocks taken ahead by one thread.
#include "model/record_pool.h"

#include <algorithm>

#include "port/heapkit/spin_guard.h"

// Hands out fixed-size blocks under a spinning flag, and keeps runs of them in per-thread sets
// that need no lock until they run empty or full. In a set, the entries from m_next up to kRun are
// the held ones.
CRecordPool::CRecordPool(std::size_t blockSize, std::size_t blocksPerRegion, BlockPoolRegions regions)
    : m_blockSize(blockSize), m_blocks(blockSize, blocksPerRegion, 1, regions) {}

void* CRecordPool::Alloc() {
    CSpinGuard guard(m_held);
    return m_blocks.AllocBlock();
}

void CRecordPool::AllocMany(void** blocks, std::size_t count) {
    CSpinGuard guard(m_held);
    m_blocks.AllocBlocks(blocks, count);
}

void CRecordPool::FreeMany(void* const* blocks, std::size_t count) {
    if (count == 0) return;
    CSpinGuard guard(m_held);
    m_blocks.FreeBlocks(blocks, count);
}

void CRecordPool::Free(void* block) {
    if (!block) return;
    CSpinGuard guard(m_held);
    m_blocks.FreeBlock(block);
}

std::size_t CRecordPool::GetUsedCount() {
    CSpinGuard guard(m_held);
    return m_blocks.GetUsedCount();
}

CRecordSpares::~CRecordSpares() {
    if (m_next < kRun) m_pool.FreeMany(m_blocks + m_next, kRun - m_next);
}

// With 5 held, a request for 20 takes those 5, refills, takes 15 and leaves 17; a request for 50
// takes the 5 and gets the other 45 straight from the pool.
void CRecordSpares::TakeManyBeyondHeld(void** blocks, std::size_t count) {
    while (count > 0) {
        if (m_next == kRun) {
            if (count >= kRun) {
                m_pool.AllocMany(blocks, count);
                return;
            }
            Refill();
        }
        const std::size_t n = std::min(count, kRun - m_next);
        std::copy_n(m_blocks + m_next, n, blocks);
        m_next += n;
        blocks += n;
        count -= n;
    }
}

// Needs a full set. The lower half goes back, so the upper 16 stay in place and the next block
// given lands in entry 15.
void CRecordSpares::ReturnHalf() {
    m_pool.FreeMany(m_blocks, kRun / 2);
    m_next = kRun / 2;
}

void CRecordSpares::Refill() {
    m_pool.AllocMany(m_blocks, kRun);
    m_next = 0;
}
