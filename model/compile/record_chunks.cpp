// CRecordChunks: chunks carved per thread, counted down per block, unmapped when empty.
#include "model/compile/record_chunks.h"

#include <atomic>
#include <new>

#include "port/heapkit/heapkit.h"
#include "port/mapped_pages.h"

namespace {

// The head of a chunk, on a cache line of its own; blocks follow.
struct Chunk {
    // Blocks not given back, and one while a thread carves the chunk.
    std::atomic<std::size_t> holds;
};
constexpr std::size_t kFirstBlock = 64;
static_assert(sizeof(Chunk) <= kFirstBlock);
constexpr std::size_t kWord = sizeof(Chunk*);

std::atomic<Chunk*> gKept{nullptr};
std::atomic<std::size_t> gMapped{0};

void Release(Chunk* chunk) {
    if (chunk->holds.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    Chunk* none = nullptr;
    if (gKept.compare_exchange_strong(none, chunk, std::memory_order_acq_rel)) return;
    chunk->~Chunk();
    UnmapPages(chunk, CRecordChunks::kChunkBytes);
    gMapped.fetch_sub(1, std::memory_order_relaxed);
}

// The kept chunk, else a new one; null when the system maps none. The caller's hold is counted.
Chunk* NewChunk() {
    void* memory = gKept.exchange(nullptr, std::memory_order_acq_rel);
    if (!memory) {
        memory = MapPresentPages(CRecordChunks::kChunkBytes);
        if (!memory) return nullptr;
        gMapped.fetch_add(1, std::memory_order_relaxed);
    }
    return new (memory) Chunk{1};
}

// The chunk a thread carves its blocks from, and how far it has carved.
struct Carver {
    Chunk* chunk = nullptr;
    std::size_t carved = 0;
    ~Carver() {
        if (chunk) Release(chunk);
    }
};
thread_local Carver tCarver;

void* WithWord(void* at, Chunk* chunk) {
    *static_cast<Chunk**>(at) = chunk;
    return static_cast<char*>(at) + kWord;
}

Chunk* WordOf(const void* block) { return static_cast<Chunk* const*>(block)[-1]; }

}  // namespace

void* CRecordChunks::TakeChunkBlock(std::size_t bytes) {
    if (bytes > kMaxChunkBlock) return TakePlainBlock(bytes);
    const std::size_t slot = kWord + (bytes + 7) / 8 * 8;
    Carver& carver = tCarver;
    if (!carver.chunk || carver.carved + slot > kChunkBytes) {
        if (carver.chunk) Release(carver.chunk);
        carver.chunk = NewChunk();
        carver.carved = kFirstBlock;
        if (!carver.chunk) return TakePlainBlock(bytes);
    }
    char* at = reinterpret_cast<char*>(carver.chunk) + carver.carved;
    carver.carved += slot;
    carver.chunk->holds.fetch_add(1, std::memory_order_relaxed);
    return WithWord(at, carver.chunk);
}

void* CRecordChunks::TakePlainBlock(std::size_t bytes) {
    return WithWord(_MAllocMemory(kWord + bytes), nullptr);
}

void CRecordChunks::Give(void* block) {
    if (!block) return;
    if (Chunk* chunk = WordOf(block))
        Release(chunk);
    else
        MFreeMemory(static_cast<char*>(block) - kWord);
}

bool CRecordChunks::IsChunkBlock(const void* block) { return WordOf(block) != nullptr; }

std::size_t CRecordChunks::CountMappedChunks() { return gMapped.load(std::memory_order_relaxed); }
