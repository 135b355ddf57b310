// The memory pool shared by the program and every plug-in: one shared library, so that a block
// allocated on one side of a plug-in boundary can be freed on the other.
#pragma once

#include <cstddef>
#include <cstdint>

#include "port/heapkit/chunk_region_grid.h"

#define HEAPKIT_API __attribute__((visibility("default")))

// Never returns null: exhaustion ends the process with a message.
HEAPKIT_API void* _MAllocMemory(std::size_t size);
// May return null; for sizes that come from files and streams.
HEAPKIT_API void* _MAllocMemory_MaybeRetNull(std::size_t size);
// Never returns null. A null block allocates; size 0 keeps a minimal block.
HEAPKIT_API void* MReallocMemory(void* block, std::size_t size);
HEAPKIT_API void MFreeMemory(void* block);

// Where a block pool takes its regions: from chunks of regions of their size (near each other, on huge
// pages once the pool holds 16 MB; a block's region then follows from its address), or from the plain
// allocator, among the heap's other blocks, which reuses what earlier work freed and so adds the least to
// a process's peak (a block there is preceded by a pointer to its region). A pool of regions too large for
// chunks takes them from the heap.
enum class BlockPoolRegions { kChunks, kHeap };

// Fixed-size blocks carved from regions. Not synchronised: one owner, one thread.
class HEAPKIT_API CBlockPoolMem {
public:
    // shrinkMode 1 returns a region to the allocator as soon as all its blocks are free.
    CBlockPoolMem(std::size_t blockSize, std::size_t blocksPerRegion, int shrinkMode = 0,
                  BlockPoolRegions regions = BlockPoolRegions::kChunks);
    ~CBlockPoolMem();
    CBlockPoolMem(const CBlockPoolMem&) = delete;
    CBlockPoolMem& operator=(const CBlockPoolMem&) = delete;

    void* AllocBlock();
    // count blocks at once, for records made in a run.
    void AllocBlocks(void** blocks, std::size_t count);
    void FreeBlock(void* block);
    // count blocks given back at once (none of them null), for records that go in a run.
    void FreeBlocks(void* const* blocks, std::size_t count);
    // Gives every block back at once.
    void FreeAll();
    std::size_t GetBlockSize() const { return m_blockSize; }
    std::size_t GetUsedCount() const { return m_used; }

private:
    struct Region;
    struct FreeNode;
    Region* NewRegion();
    void ReleaseRegionMemory(Region* region) const;
    bool IsFull(const Region* region) const;
    // AllocBlock's work, inline in the pool's own calls.
    void* TakeBlock();
    // Up to count blocks from the untouched tail of a region that has no free blocks; how many.
    std::size_t CarveBlocks(Region* region, void** blocks, std::size_t count);
    // The region a block handed out belongs to, in a pool of chunk regions and in one of heap regions.
    Region* ChunkRegionOf(void* block) const;
    static Region* HeapRegionOf(void* block);
    // A slot's first touch, when the pool's blocks are preceded by their region.
    void NoteRegionOf(char* slot, Region* region) const;
    // FreeBlocks's step for a region that got its first free block or has none handed out any more: it
    // moves to the list of regions with room, or goes back when the pool shrinks.
    void NoteRoomRegained(Region* region, bool hadNoFreeBlock);
    static void LinkFront(Region* region, Region*& list);
    static void Unlink(Region* region, Region*& list);

    std::size_t m_blockSize;
    std::size_t m_blocksPerRegion;
    int m_shrinkMode;
    BlockPoolRegions m_regionSource;
    CChunkRegionGrid m_chunkRegions;  // with regions from chunks
    std::size_t m_used = 0;
    // Regions with room, and regions whose every block is handed out: allocation never looks at a full
    // region, so it takes constant time however many regions there are.
    Region* m_regions = nullptr;
    Region* m_fullRegions = nullptr;
};

// The shared constant-text pool: equal texts share one reference-counted copy. Guarded by a spinning
// flag, because build threads of several plug-ins use it at once. Returns the pooled copy (null for null).
HEAPKIT_API const char16_t* gAddIntoConstTextPool(const char16_t* text);
// Drops one reference taken by gAddIntoConstTextPool; the copy is freed with the last one.
// Returns false when the text is not a pooled copy.
HEAPKIT_API bool gRemoveFromConstTextPool(const char16_t* pooled);
