// The memory pool: plain allocation with an abort on exhaustion, the fixed-size block pool and the
// shared constant-text pool.
#include "port/heapkit/heapkit.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string_view>
#include <unordered_map>

#include "port/heapkit/huge_page_regions.h"
#include "port/heapkit/linked_nodes.h"
#include "port/heapkit/spin_guard.h"

namespace {

[[noreturn]] void OutOfMemory(std::size_t size) {
    std::fprintf(stderr, "heapkit: out of memory allocating %zu bytes\n", size);
    std::abort();
}

// The heap keeps what a closed document freed for the next one instead of handing it back at once: a
// document of 100,000 lines frees some tens of megabytes of small records, and giving them back only to
// fault every page in again cost a paste of that size about 7 % of its time. Blocks up to 32 MB come from
// the heap (where the allocator's own adjustment ends up once such a block was freed); GiveFreeHeapBack
// still returns the free memory when asked.
constexpr int kMmapThresholdBytes = 32 << 20;
constexpr int kTrimThresholdBytes = 64 << 20;
const bool kHeapThresholdsSet = mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes) == 1 &&
                                mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes) == 1;

}  // namespace

void* _MAllocMemory(std::size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block) OutOfMemory(size);
    return block;
}

void* _MAllocMemory_MaybeRetNull(std::size_t size) { return std::malloc(size ? size : 1); }

void* MReallocMemory(void* block, std::size_t size) {
    void* grown = std::realloc(block, size ? size : 1);
    if (!grown) OutOfMemory(size);
    return grown;
}

void MFreeMemory(void* block) { std::free(block); }

// ---- block pool ----
// A block's region is found in constant time, from its address in a chunk or from the pointer to its
// region that precedes a block of a heap region; a slot of a chunk's region keeps that word unused, so
// that both kinds lay their blocks out alike.

struct CBlockPoolMem::FreeNode {
    FreeNode* next;
};

struct CBlockPoolMem::Region {
    Region* prev;
    Region* next;
    FreeNode* free;      // blocks given back to this region
    std::size_t used;    // blocks handed out
    std::size_t carved;  // blocks taken from the untouched tail so far
    // slots follow from kFirstSlot on
};

// Blocks are aligned to 8 bytes, which is what the pooled nodes hold (pointers and 64-bit values). In a
// region at a 64-byte boundary (a chunk's), the first block starts at one, and so does every block of a
// slot size that is a multiple of 64: a block of up to 120 bytes then spans two cache lines, not three.
namespace {
constexpr std::size_t kSlotHeader = sizeof(void*);
constexpr std::size_t kFirstSlot = 64 - kSlotHeader;
std::size_t SlotSize(std::size_t blockSize) {
    std::size_t body = blockSize < sizeof(void*) ? sizeof(void*) : blockSize;
    return kSlotHeader + (body + 7) / 8 * 8;
}

// A pool holding 16 MB takes its further regions on huge pages: a walk over it would otherwise miss the
// TLB, which covers a few megabytes of small pages, on most blocks. A smaller pool's regions stay on small
// pages, so a small program's memory gains no partly used 2 MB page; a larger one pays about one.
constexpr std::size_t kHugePagePoolBytes = 8 * kHugePageBytes;

std::size_t RegionBytes(std::size_t blockSize, std::size_t blocksPerRegion) {
    return kFirstSlot + SlotSize(blockSize) * blocksPerRegion;
}

}  // namespace

void CBlockPoolMem::ReleaseRegionMemory(Region* region) const {
    if (m_regionSource == BlockPoolRegions::kChunks)
        GiveChunkRegion(region);
    else
        MFreeMemory(region);
}

CBlockPoolMem::CBlockPoolMem(std::size_t blockSize, std::size_t blocksPerRegion, int shrinkMode,
                             BlockPoolRegions regions)
    : m_blockSize(blockSize),
      m_blocksPerRegion(blocksPerRegion ? blocksPerRegion : 64),
      m_shrinkMode(shrinkMode),
      m_regionSource(ChunkRegionsFit(RegionBytes(blockSize, m_blocksPerRegion)) ? regions
                                                                                : BlockPoolRegions::kHeap),
      m_chunkRegions(RegionBytes(blockSize, m_blocksPerRegion)) {}

CBlockPoolMem::~CBlockPoolMem() { FreeAll(); }

// Inline, so that the pool's own calls need no call through the library's symbol table.
inline bool CBlockPoolMem::IsFull(const Region* region) const {
    return !region->free && region->carved == m_blocksPerRegion;
}

void CBlockPoolMem::LinkFront(Region* region, Region*& list) { LinkNodeFront(region, list); }

void CBlockPoolMem::Unlink(Region* region, Region*& list) { UnlinkNode(region, list); }

CBlockPoolMem::Region* CBlockPoolMem::NewRegion() {
    static_assert(sizeof(Region) <= kFirstSlot);
    const std::size_t bytes = RegionBytes(m_blockSize, m_blocksPerRegion);
    void* memory = m_regionSource == BlockPoolRegions::kChunks
                       ? TakeChunkRegion(bytes, m_used * SlotSize(m_blockSize) >= kHugePagePoolBytes)
                       : _MAllocMemory(bytes);
    if (!memory) OutOfMemory(bytes);
    auto* region = static_cast<Region*>(memory);
    *region = Region{nullptr, nullptr, nullptr, 0, 0};
    LinkFront(region, m_regions);
    return region;
}

inline CBlockPoolMem::Region* CBlockPoolMem::ChunkRegionOf(void* block) const {
    return static_cast<Region*>(m_chunkRegions.RegionOf(block));
}

inline CBlockPoolMem::Region* CBlockPoolMem::HeapRegionOf(void* block) {
    return *reinterpret_cast<Region**>(static_cast<char*>(block) - kSlotHeader);
}

inline void CBlockPoolMem::NoteRegionOf(char* slot, Region* region) const {
    if (m_regionSource == BlockPoolRegions::kHeap) *reinterpret_cast<Region**>(slot) = region;
}

inline void* CBlockPoolMem::TakeBlock() {
    // Every region of the first list has room: the newest of them serves, and a new region is made only
    // when none is left.
    Region* region = m_regions ? m_regions : NewRegion();
    char* slot;
    if (region->free) {
        slot = reinterpret_cast<char*>(region->free) - kSlotHeader;
        region->free = region->free->next;
    } else {
        slot = reinterpret_cast<char*>(region) + kFirstSlot + SlotSize(m_blockSize) * region->carved++;
        NoteRegionOf(slot, region);
    }
    if (IsFull(region)) {
        Unlink(region, m_regions);
        LinkFront(region, m_fullRegions);
    }
    ++region->used;
    ++m_used;
    return slot + kSlotHeader;
}

void* CBlockPoolMem::AllocBlock() { return TakeBlock(); }

// A run of blocks from a region with no blocks given back: the next ones of its untouched tail, in the
// order TakeBlock would hand them out, with the region's counts and lists brought up to date once. A
// chunk's slots are not touched here: the records made in them write them first.
std::size_t CBlockPoolMem::CarveBlocks(Region* region, void** blocks, std::size_t count) {
    const std::size_t slotSize = SlotSize(m_blockSize);
    const std::size_t carved = region->carved;
    const std::size_t n = std::min(count, m_blocksPerRegion - carved);
    char* slot = reinterpret_cast<char*>(region) + kFirstSlot + slotSize * carved;
    if (m_regionSource == BlockPoolRegions::kHeap) {
        for (std::size_t i = 0; i < n; ++i, slot += slotSize) {
            *reinterpret_cast<Region**>(slot) = region;
            blocks[i] = slot + kSlotHeader;
        }
    } else {
        for (std::size_t i = 0; i < n; ++i, slot += slotSize) blocks[i] = slot + kSlotHeader;
    }
    region->carved = carved + n;
    region->used += n;
    m_used += n;
    if (IsFull(region)) {
        Unlink(region, m_regions);
        LinkFront(region, m_fullRegions);
    }
    return n;
}

void CBlockPoolMem::AllocBlocks(void** blocks, std::size_t count) {
    std::size_t taken = 0;
    while (taken < count) {
        Region* region = m_regions ? m_regions : NewRegion();
        if (region->free)
            blocks[taken++] = TakeBlock();
        else
            taken += CarveBlocks(region, blocks + taken, count - taken);
    }
}

void CBlockPoolMem::FreeBlock(void* block) {
    if (block) FreeBlocks(&block, 1);
}

// A release's run interleaves regions (a statement's record was made in another run than its operands'),
// so each block goes straight onto its own region's free list: no branch depends on where the next block
// lies. A region's lists change only when its first block comes back (it was full) or its last one does.
void CBlockPoolMem::FreeBlocks(void* const* blocks, std::size_t count) {
    const auto freeEach = [&](auto regionOf) {
        for (std::size_t i = 0; i < count; ++i) {
            auto* node = static_cast<FreeNode*>(blocks[i]);
            Region* region = regionOf(node);
            FreeNode* const next = region->free;
            node->next = next;
            region->free = node;
            if ((next == nullptr) | (--region->used == 0)) [[unlikely]]
                NoteRoomRegained(region, next == nullptr);
        }
    };
    if (m_regionSource == BlockPoolRegions::kChunks) {
        // The blocks of a run mostly share a region: the grid is asked only for a block outside the last.
        const std::uintptr_t regionBytes = m_chunkRegions.GetRegionBytes();
        Region* last = nullptr;
        freeEach([&](void* block) {
            if (reinterpret_cast<std::uintptr_t>(block) - reinterpret_cast<std::uintptr_t>(last) >= regionBytes)
                last = ChunkRegionOf(block);
            return last;
        });
    } else {
        freeEach(HeapRegionOf);
    }
    m_used -= count;
}

void CBlockPoolMem::NoteRoomRegained(Region* region, bool hadNoFreeBlock) {
    if (hadNoFreeBlock && region->carved == m_blocksPerRegion) {  // it was full
        Unlink(region, m_fullRegions);
        LinkFront(region, m_regions);
    }
    if (m_shrinkMode == 1 && region->used == 0) {
        Unlink(region, m_regions);
        ReleaseRegionMemory(region);
    }
}

void CBlockPoolMem::FreeAll() {
    for (Region** list : {&m_regions, &m_fullRegions}) {
        while (Region* region = *list) {
            *list = region->next;
            ReleaseRegionMemory(region);
        }
    }
    m_used = 0;
}

// ---- constant-text pool ----

namespace {

struct PooledText {
    char16_t* text;
    long references;
};

// Type texts are pooled one by one as a document is read and dropped one by one as it goes, thousands for
// a large program: a spinning flag keeps the lock's share of each small.
struct ConstTextPool {
    using Entry = std::unordered_map<std::u16string_view, PooledText>::value_type;
    std::atomic<bool> held{false};
    std::unordered_map<std::u16string_view, PooledText> byText;
    // Each copy's entry of byText (which stays where it is as the map grows): dropping a reference that
    // is not the last finds it without hashing the text again.
    std::unordered_map<const char16_t*, Entry*> byPointer;
};

ConstTextPool& Pool() {
    static ConstTextPool* pool = new ConstTextPool;  // lives for the whole process
    return *pool;
}

}  // namespace

const char16_t* gAddIntoConstTextPool(const char16_t* text) {
    if (!text) return nullptr;
    std::u16string_view view(text);
    ConstTextPool& pool = Pool();
    CSpinGuard guard(pool.held);
    auto found = pool.byText.find(view);
    if (found != pool.byText.end()) {
        ++found->second.references;
        return found->second.text;
    }
    auto* copy = static_cast<char16_t*>(_MAllocMemory((view.size() + 1) * sizeof(char16_t)));
    std::memcpy(copy, text, (view.size() + 1) * sizeof(char16_t));
    std::u16string_view key(copy, view.size());
    auto entered = pool.byText.emplace(key, PooledText{copy, 1}).first;
    pool.byPointer.emplace(copy, &*entered);
    return copy;
}

bool gRemoveFromConstTextPool(const char16_t* pooled) {
    if (!pooled) return false;
    ConstTextPool& pool = Pool();
    CSpinGuard guard(pool.held);
    auto byPointer = pool.byPointer.find(pooled);
    if (byPointer == pool.byPointer.end()) return false;
    ConstTextPool::Entry& entry = *byPointer->second;
    if (--entry.second.references == 0) {
        char16_t* copy = entry.second.text;
        const std::u16string_view key = entry.first;  // the copy's text, which is freed last
        pool.byText.erase(key);
        pool.byPointer.erase(byPointer);
        MFreeMemory(copy);
    }
    return true;
}
