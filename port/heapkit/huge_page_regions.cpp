// Chunks carved into equal regions, on huge pages or on small ones. A chunk is 2 MB at a 2 MB boundary,
// so the chunk of a region is found from its address; its header holds the regions given back and the
// count in use.
#include "port/heapkit/huge_page_regions.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

#include "port/heapkit/linked_nodes.h"

#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25  // Linux 6.1: moves a range onto huge pages at once
#endif

namespace {

struct FreeRegion {
    FreeRegion* next;
};

struct Chunk {
    Chunk* prev;  // in its size's list of chunks with room, or of full chunks
    Chunk* next;
    std::size_t regionBytes;
    std::size_t carved;  // regions taken from the untouched tail so far
    std::size_t live;    // regions handed out
    FreeRegion* free;    // regions given back
    bool hugePages;      // advised for huge pages
};

static_assert(sizeof(Chunk) <= kChunkHeaderBytes);
constexpr std::size_t kChunkRoom = kHugePageBytes - kChunkHeaderBytes;

struct SizeClass {
    std::size_t regionBytes;
    bool hugePages;
    Chunk* withRoom;
    Chunk* full;    // every region handed out
    Chunk* spares;  // empty chunks kept for the next requests, linked through next
    bool moved;     // of small pages: its full chunks were moved onto huge pages
};

// Empty chunks kept, of all sizes together: as many as the process has had in use at once since they were
// last given back, so that a document closed and loaded again faults and zeroes none of its pools' pages
// anew (about a seventh of such a load's time at 100,000 lines), and at least as many as the heap keeps
// free at its end (64 MB). What is kept never takes more than the process held at its peak;
// GiveSpareChunksBack lets it go.
constexpr std::size_t kSpareChunks = 32;

// Few distinct region sizes exist (one per pool's block size), so a short list serves.
struct Arena {
    std::mutex lock;
    std::vector<SizeClass> sizes;
    std::size_t spareCount = 0;
    std::size_t liveChunks = 0;  // holding regions handed out
    std::size_t mostLive = 0;    // of liveChunks since the spares were last given back

    void CountTaken() { mostLive = std::max(mostLive, ++liveChunks); }
    bool KeepsEmptied() const { return spareCount < std::max(kSpareChunks, mostLive); }

    SizeClass* Find(std::size_t regionBytes, bool hugePages) {
        for (SizeClass& size : sizes)
            if (size.regionBytes == regionBytes && size.hugePages == hugePages) return &size;
        return nullptr;
    }
    SizeClass& For(std::size_t regionBytes, bool hugePages) {
        if (SizeClass* size = Find(regionBytes, hugePages)) return *size;
        return sizes.emplace_back(SizeClass{regionBytes, hugePages, nullptr, nullptr, nullptr, false});
    }
};

Arena& TheArena() {
    static Arena* arena = new Arena;  // lives for the whole process
    return *arena;
}

std::size_t RegionsPerChunk(std::size_t regionBytes) { return kChunkRoom / regionBytes; }

// Maps one huge page more than asked and keeps the part that starts at a 2 MB boundary.
void* MapAligned(std::size_t bytes, bool hugePages) {
    const std::size_t span = bytes + kHugePageBytes;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto raw = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = (raw + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    const std::uintptr_t end = start + bytes;
    if (start > raw) munmap(mapped, start - raw);
    if (raw + span > end) munmap(reinterpret_cast<void*>(end), raw + span - end);
    if (hugePages) madvise(reinterpret_cast<void*>(start), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(start);
}

Chunk* MapChunk(std::size_t regionBytes, bool hugePages) {
    void* start = MapAligned(kHugePageBytes, hugePages);
    if (!start) return nullptr;
    auto* chunk = static_cast<Chunk*>(start);
    *chunk = Chunk{nullptr, nullptr, regionBytes, 0, 0, nullptr, hugePages};
    return chunk;
}

// A pool that takes huge pages has grown past the size where a walk over it misses the address cache;
// the full chunks it filled before on small pages are moved onto huge pages too, the first time only:
// moving a chunk copies it (about 0.6 ms), which a program loaded again and again would pay on every
// load. Only full chunks: a huge page holds no untouched room, so memory grows by no more than a chunk
// while one is moved. Where the kernel cannot move one, it stays on small pages.
void MoveFullChunksOntoHugePages(SizeClass* small) {
    if (!small || small->moved) return;
    small->moved = true;
    for (Chunk* chunk = small->full; chunk; chunk = chunk->next) madvise(chunk, kHugePageBytes, MADV_COLLAPSE);
}

}  // namespace

void* MapHugePageAligned(std::size_t bytes) { return MapAligned(bytes, true); }

void* TakeChunkRegion(std::size_t bytes, bool hugePages) {
    if (!ChunkRegionsFit(bytes)) return nullptr;
    const std::size_t regionBytes = ChunkRegionBytes(bytes);
    Arena& arena = TheArena();
    std::lock_guard<std::mutex> guard(arena.lock);
    SizeClass& size = arena.For(regionBytes, hugePages);
    Chunk* chunk = size.withRoom;
    if (!chunk) {
        if (size.spares) {
            chunk = size.spares;
            size.spares = chunk->next;
            --arena.spareCount;
        } else {
            chunk = MapChunk(regionBytes, hugePages);
            if (!chunk) return nullptr;
            if (hugePages) MoveFullChunksOntoHugePages(arena.Find(regionBytes, false));
        }
        arena.CountTaken();
        LinkNodeFront(chunk, size.withRoom);
    }
    char* region;
    if (chunk->free) {
        region = reinterpret_cast<char*>(chunk->free);
        chunk->free = chunk->free->next;
    } else {
        region = reinterpret_cast<char*>(chunk) + kChunkHeaderBytes + regionBytes * chunk->carved++;
    }
    if (++chunk->live == RegionsPerChunk(regionBytes)) {
        UnlinkNode(chunk, size.withRoom);
        LinkNodeFront(chunk, size.full);
    }
    return region;
}

void GiveChunkRegion(void* region) {
    auto* chunk = reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(region) & ~(kHugePageBytes - 1));
    Arena& arena = TheArena();
    std::lock_guard<std::mutex> guard(arena.lock);
    SizeClass& size = arena.For(chunk->regionBytes, chunk->hugePages);
    if (chunk->live == RegionsPerChunk(chunk->regionBytes)) {  // room again
        UnlinkNode(chunk, size.full);
        LinkNodeFront(chunk, size.withRoom);
    }
    auto* node = static_cast<FreeRegion*>(region);
    node->next = chunk->free;
    chunk->free = node;
    if (--chunk->live) return;
    UnlinkNode(chunk, size.withRoom);
    --arena.liveChunks;
    if (!arena.KeepsEmptied()) {
        munmap(chunk, kHugePageBytes);
        return;
    }
    // A kept chunk is handed out again from its untouched tail, its pages already in.
    chunk->carved = 0;
    chunk->free = nullptr;
    chunk->next = size.spares;
    size.spares = chunk;
    ++arena.spareCount;
}

void GiveSpareChunksBack() {
    Arena& arena = TheArena();
    std::lock_guard<std::mutex> guard(arena.lock);
    for (SizeClass& size : arena.sizes)
        while (Chunk* chunk = size.spares) {
            size.spares = chunk->next;
            munmap(chunk, kHugePageBytes);
        }
    arena.spareCount = 0;
    arena.mostLive = arena.liveChunks;
}
