// CRecordChunks: chunks carved per thread, their blocks counted once per chunk by the carver and one by
// one as other threads give them back, unmapped when empty past the few kept; past 6 MB of them, chunks of
// 2 MB on huge pages, kept apart up to their own bound.
#include "model/compile/record_chunks.h"

#include <array>
#include <atomic>
#include <new>

#include "port/heapkit/heapkit.h"
#include "port/heapkit/huge_page_regions.h"
#include "port/mapped_pages.h"

namespace {

// The head of a chunk, on a cache line of its own; blocks follow.
struct Chunk {
    std::size_t bytes;  // the chunk's length, its head included
    // Blocks not given back, less the carver's part: while a thread carves the chunk the count starts
    // at kCarving and only gives of other threads count it down; the carver, which counts its own takes
    // and gives, settles its part once when it moves on.
    std::atomic<std::size_t> holds;
};
constexpr std::size_t kFirstBlock = 64;
static_assert(sizeof(Chunk) <= kFirstBlock);
constexpr std::size_t kWord = sizeof(Chunk*);
// More than the blocks a chunk holds (each takes a word at least), so the count cannot reach zero
// before the carver settles.
constexpr std::size_t kCarving = CRecordChunks::kLargeChunkBytes / kWord;

// Emptied chunks of one length kept for the next ones needed, a slot each, null when free.
template <std::size_t kSlots>
class CKeptChunks {
public:
    bool Keep(void* chunk) {
        for (std::atomic<void*>& slot : m_slots) {
            void* none = nullptr;
            if (slot.compare_exchange_strong(none, chunk, std::memory_order_acq_rel)) return true;
        }
        return false;
    }
    void* Take() {
        for (std::atomic<void*>& slot : m_slots) {
            if (!slot.load(std::memory_order_relaxed)) continue;
            if (void* chunk = slot.exchange(nullptr, std::memory_order_acq_rel)) return chunk;
        }
        return nullptr;
    }
    std::size_t Count() const {
        std::size_t count = 0;
        for (const std::atomic<void*>& slot : m_slots)
            count += slot.load(std::memory_order_relaxed) != nullptr;
        return count;
    }

private:
    std::array<std::atomic<void*>, kSlots> m_slots{};
};

CKeptChunks<CRecordChunks::kKeptChunks> gKept;
CKeptChunks<CRecordChunks::kKeptLargeChunks> gKeptLarge;
std::atomic<std::size_t> gMapped{0};
std::atomic<std::size_t> gMappedLarge{0};

// Counts `blocks` of the chunk given back; the last one keeps the chunk with those of its length, or
// unmaps it past their bound.
void Release(Chunk* chunk, std::size_t blocks) {
    if (chunk->holds.fetch_sub(blocks, std::memory_order_acq_rel) != blocks) return;
    const std::size_t bytes = chunk->bytes;
    chunk->~Chunk();
    const bool large = bytes == CRecordChunks::kLargeChunkBytes;
    if (large ? gKeptLarge.Keep(chunk) : gKept.Keep(chunk)) return;
    UnmapPages(chunk, bytes);
    (large ? gMappedLarge : gMapped).fetch_sub(1, std::memory_order_relaxed);
}

Chunk* Carved(void* memory, std::size_t bytes) { return new (memory) Chunk{bytes, kCarving}; }

// A kept chunk, a kept large one next (its pages are present: taking it faults and zeroes none), else a
// new one (a large one once kSmallChunksBeforeLarge are mapped), counted as carved; null when the system
// maps none.
Chunk* NewChunk() {
    constexpr std::size_t kLarge = CRecordChunks::kLargeChunkBytes;
    if (void* kept = gKept.Take()) return Carved(kept, CRecordChunks::kChunkBytes);
    if (void* kept = gKeptLarge.Take()) return Carved(kept, kLarge);
    if (gMapped.load(std::memory_order_relaxed) >= CRecordChunks::kSmallChunksBeforeLarge) {
        if (void* memory = MapHugePageAligned(kLarge)) {
            gMappedLarge.fetch_add(1, std::memory_order_relaxed);
            return Carved(memory, kLarge);
        }
    }
    void* memory = MapPresentPages(CRecordChunks::kChunkBytes);
    if (!memory) return nullptr;
    gMapped.fetch_add(1, std::memory_order_relaxed);
    return Carved(memory, CRecordChunks::kChunkBytes);
}

// The chunk a thread carves its blocks from, how far it has carved, and how many of the blocks it carved
// there it has not given back itself.
struct Carver {
    Chunk* chunk = nullptr;
    std::size_t carved = 0;
    std::size_t held = 0;

    // Settles the carver's part of the chunk's count: what it still holds, which others give back.
    void Leave() {
        if (chunk) Release(chunk, kCarving - held);
        chunk = nullptr;
    }
    ~Carver() { Leave(); }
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
    if (!carver.chunk || carver.carved + slot > carver.chunk->bytes) {
        carver.Leave();
        carver.chunk = NewChunk();
        carver.carved = kFirstBlock;
        carver.held = 0;
        if (!carver.chunk) return TakePlainBlock(bytes);
    }
    char* at = reinterpret_cast<char*>(carver.chunk) + carver.carved;
    carver.carved += slot;
    ++carver.held;
    return WithWord(at, carver.chunk);
}

void* CRecordChunks::TakePlainBlock(std::size_t bytes) {
    return WithWord(_MAllocMemory(kWord + bytes), nullptr);
}

void CRecordChunks::Give(void* block) {
    if (!block) return;
    Chunk* chunk = WordOf(block);
    if (!chunk) {
        MFreeMemory(static_cast<char*>(block) - kWord);
        return;
    }
    Carver& carver = tCarver;
    if (chunk == carver.chunk)
        --carver.held;
    else
        Release(chunk, 1);
}

bool CRecordChunks::IsChunkBlock(const void* block) { return WordOf(block) != nullptr; }

std::size_t CRecordChunks::CountMappedChunks() { return gMapped.load(std::memory_order_relaxed); }

std::size_t CRecordChunks::CountMappedLargeChunks() { return gMappedLarge.load(std::memory_order_relaxed); }

std::size_t CRecordChunks::CountKeptChunks() { return gKept.Count(); }

std::size_t CRecordChunks::CountKeptLargeChunks() { return gKeptLarge.Count(); }
