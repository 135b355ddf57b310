// CRecordPool: the blocks of one record type of the program model (elements, groups), shared by every
// document and guarded because documents are loaded and compiled on several threads. A document holds
// hundreds of thousands of elements: taking each from the general allocator dominated loading it.
#pragma once

#include <atomic>
#include <cstddef>

#include "port/heapkit/heapkit.h"

class CRecordPool {
public:
    CRecordPool(std::size_t blockSize, std::size_t blocksPerRegion,
                BlockPoolRegions regions = BlockPoolRegions::kChunks);
    CRecordPool(const CRecordPool&) = delete;
    CRecordPool& operator=(const CRecordPool&) = delete;

    std::size_t GetBlockSize() const { return m_blockSize; }
    // A block of the pool's size, and giving one back (null is ignored).
    void* Alloc();
    void Free(void* block);
    // count blocks taken at once, for records made in a run, and given back at once (none null).
    void AllocMany(void** blocks, std::size_t count);
    void FreeMany(void* const* blocks, std::size_t count);
    // The same for a class's operator new and delete: a record of the pool's size comes from the pool,
    // one of another size (a derived class's) from the general allocator.
    void* AllocRecord(std::size_t size) { return size == m_blockSize ? Alloc() : _MAllocMemory(size); }
    void FreeRecord(void* block, std::size_t size) {
        if (size == m_blockSize)
            Free(block);
        else
            MFreeMemory(block);
    }
    // Blocks handed out and not given back.
    std::size_t GetUsedCount();

private:
    const std::size_t m_blockSize;
    // The pool is held for a few instructions at a time: a spinning flag costs a fraction of a mutex's
    // lock and unlock calls, which took a few percent of a load's instructions.
    std::atomic<bool> m_held{false};
    CBlockPoolMem m_blocks;  // gives its regions back as they empty
};

// Blocks of a pool taken ahead in runs, for the records one thread makes one at a time (the groups of a
// load, an element inserted alone): handing one out takes no lock. A record's operator new keeps a
// thread_local set; the blocks it has not handed out go back to the pool when the set goes, at the end of
// its thread. A block handed out is the pool's like any other: it goes back from whatever thread frees it,
// to the pool or, for records freed one at a time, to that thread's set. A run is 32 blocks: each refill
// takes the pool's lock and calls into the allocator once, a fixed cost that with runs of 16 was about a
// fifth of taking a load's element and group blocks; longer runs write their blocks' headers too far ahead
// of their use, which then misses the first-level cache. A thread holds at most a run of each pool.
class CRecordSpares {
public:
    static constexpr std::size_t kRun = 32;

    explicit CRecordSpares(CRecordPool& pool) : m_pool(pool) {}
    ~CRecordSpares();
    CRecordSpares(const CRecordSpares&) = delete;
    CRecordSpares& operator=(const CRecordSpares&) = delete;

    // A block of the pool's size.
    void* Take() {
        if (m_next == kRun) Refill();
        return m_blocks[m_next++];
    }
    // count blocks, in the pool's order: the held ones first; a request of a run or more once none is
    // held goes to the pool at once.
    void TakeMany(void** blocks, std::size_t count) {
        if (count > kRun - m_next) return TakeManyBeyondHeld(blocks, count);
        for (std::size_t i = 0; i < count; ++i) blocks[i] = m_blocks[m_next + i];
        m_next += count;
    }
    // Takes a block of the pool back, to hand it out again; a full set first returns half its blocks to
    // the pool in one run, so that records freed one by one take the pool's lock once per half run.
    void Give(void* block) {
        if (m_next == 0) ReturnHalf();
        m_blocks[--m_next] = block;
    }
    // CRecordPool::AllocRecord through the set: a record of the pool's size is a spare block.
    void* TakeRecord(std::size_t size) { return size == m_pool.GetBlockSize() ? Take() : _MAllocMemory(size); }
    // Blocks taken from the pool and not handed out yet (counted as used by the pool).
    std::size_t GetHeldCount() const { return kRun - m_next; }

private:
    void Refill();
    void ReturnHalf();
    void TakeManyBeyondHeld(void** blocks, std::size_t count);

    CRecordPool& m_pool;
    std::size_t m_next = kRun;  // the next block handed out; kRun: none held
    void* m_blocks[kRun];
};
