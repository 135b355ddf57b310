// Fixed-size blocks for the compiling data of elements. A compile makes one record per element, a
// million at once for a large program, and the general heap spends longer finding room for each of them
// than the passes spend filling them. Blocks come from slabs of a few hundred; a freed block is taken
// again by the next record (so a document compiled anew or closed leaves room for the next one), and the
// slabs go back to the system when the last block of them all is freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class CCompilingDataArena {
public:
    static constexpr std::int64_t kBlocksPerSlab = 512;

    // blockSize: the size of every block, at least that of a pointer.
    explicit CCompilingDataArena(std::size_t blockSize);
    ~CCompilingDataArena();
    CCompilingDataArena(const CCompilingDataArena&) = delete;
    CCompilingDataArena& operator=(const CCompilingDataArena&) = delete;

    std::size_t GetBlockSize() const { return m_blockSize; }
    // A block of the arena's size; never null (the heap's failure ends the program as for new).
    void* Allocate();
    // Gives back a block of this arena.
    void Free(void* block);

    std::int64_t GetLiveCount() const;
    std::int64_t GetSlabCount() const;

private:
    void ReleaseSlabs();

    mutable std::mutex m_lock;
    std::size_t m_blockSize;
    std::vector<std::byte*> m_slabs;
    void* m_freeList = nullptr;       // freed blocks, each holding the next
    std::int64_t m_unusedInLast = 0;  // blocks never handed out at the end of the last slab
    std::int64_t m_live = 0;
};
