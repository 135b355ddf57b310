// CRecordChunks: blocks for the compile records of statements. A compile makes several records per
// statement line, hundreds of thousands for a large program, and frees them a class at a time once its
// Go is written. From the C library each cost a call, and a build thread's heap grows a page at a time
// (one mprotect call per 4 KB). Here blocks are carved in order from chunks of 256 KB, each mapped in one
// call with its pages present; the thread carving a chunk holds it until it is full; a block given back
// only counts its chunk down, and a chunk whose blocks are all back is unmapped whole (one is kept for the
// next chunk a thread needs). Every block carries a word in front that names its chunk, or null for a
// block from the plain allocator, so that Give frees either kind on any thread and from any module.
#pragma once

#include <cstddef>

class CRecordChunks {
public:
    static constexpr std::size_t kChunkBytes = std::size_t(256) << 10;
    // Blocks up to this size come from chunks; TakeChunkBlock gives larger ones the plain allocator's.
    static constexpr std::size_t kMaxChunkBlock = 1024;

    // A block of `bytes` (8-byte aligned) from the calling thread's chunk, from a new chunk when the
    // current one is full, or from the plain allocator when the system maps no chunk.
    static void* TakeChunkBlock(std::size_t bytes);
    // A block of `bytes` (8-byte aligned) from the plain allocator, with the same word in front.
    static void* TakePlainBlock(std::size_t bytes);
    // Gives back a block of either kind; null is ignored.
    static void Give(void* block);
    // Whether the block came from a chunk.
    static bool IsChunkBlock(const void* block);
    // Chunks mapped now, the kept one among them.
    static std::size_t CountMappedChunks();
};
