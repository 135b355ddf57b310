// CRecordPool: a block pool behind a lock.
#include "model/record_pool.h"

#include <thread>

CRecordPool::CSpinGuard::CSpinGuard(std::atomic<bool>& held) : m_held(held) {
    while (m_held.exchange(true, std::memory_order_acquire))
        while (m_held.load(std::memory_order_relaxed)) std::this_thread::yield();
}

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
