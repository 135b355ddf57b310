// CRecordChunks: blocks for the compile records of statements. A compile makes several records per
// statement line, hundreds of thousands for a large program, and frees them a class at a time once its
// Go is written. From the C library each cost a call, and a build thread's heap grows a page at a time
// (one mprotect call per 4 KB). Here blocks are carved in order from chunks of 256 KB, each mapped in one
// call with its pages present; the thread carving a chunk holds it until it is full and counts the blocks
// it carves and gives back there itself, adding them to the chunk's count once when it moves on; a block
// given back on another thread only counts its chunk down, and a chunk whose blocks are all back is kept
// for the next chunk a thread needs, up to kKeptChunks of them, and unmapped whole past
// those. A program whose records outgrow kSmallChunksBeforeLarge chunks (1 MB) takes its further chunks
// of 2 MB on huge pages: one fault, one unmapping and one address-cache entry per 2 MB instead of 512 of
// each, so that the large compile maps and walks its records as cheaply per record as a small one. The
// bound is low because a program's records all live until its classes are written: 1,000 short
// documents hold 8 MB of them at once, whose 2,000 small pages overflowed the address cache beside the
// model and slowed that compile by 5-10 %. A huge page is present whole from its first record, so the
// room not carved yet of the last one is at most 2 MB: up to twice the records of a program just past
// 1 MB, a quarter of those past 8 MB. Emptied, such chunks are kept apart, up to kKeptLargeChunks, so
// that the next compile of a large program faults and zeroes none of its records' pages anew (zeroing
// them took 2-5 % of a 100,000-line compile), and unmapped past those; the chunks the Go pass empties
// stay resident while it writes on, which raised that compile's peak from 1.66 to 1.84 times its
// model's. Once the kept small chunks are taken, a thread takes a kept large one before it maps any chunk
// anew: a compile that outgrows the kept small chunks maps and zeroes none while large ones are kept.
// Every block carries a word in front that names its chunk, or null for a block from the plain
// allocator, so that Give frees either kind on any thread and from any module.
#pragma once

#include <cstddef>

class CRecordChunks {
public:
    static constexpr std::size_t kChunkBytes = std::size_t(256) << 10;
    // The chunks taken once kSmallChunksBeforeLarge chunks of kChunkBytes are mapped.
    static constexpr std::size_t kLargeChunkBytes = std::size_t(2) << 20;
    static constexpr std::size_t kSmallChunksBeforeLarge = kLargeChunkBytes / (2 * kChunkBytes);
    // Blocks up to this size come from chunks; TakeChunkBlock gives larger ones the plain allocator's.
    static constexpr std::size_t kMaxChunkBlock = 1024;
    // Emptied chunks kept mapped for reuse at most (1 MB, every small chunk a program maps): a compile's
    // records freed and the next compile's made then fault no pages in anew for the first 1 MB, and
    // the kept large chunks serve past it.
    static constexpr std::size_t kKeptChunks = kSmallChunksBeforeLarge;
    // Emptied large chunks kept mapped for reuse at most (96 MB, the records of about 150,000 lines).
    static constexpr std::size_t kKeptLargeChunks = 48;

    // A block of `bytes` (8-byte aligned) from the calling thread's chunk, from a new chunk when the
    // current one is full, or from the plain allocator when the system maps no chunk.
    static void* TakeChunkBlock(std::size_t bytes);
    // A block of `bytes` (8-byte aligned) from the plain allocator, with the same word in front.
    static void* TakePlainBlock(std::size_t bytes);
    // Gives back a block of either kind; null is ignored.
    static void Give(void* block);
    // Whether the block came from a chunk.
    static bool IsChunkBlock(const void* block);
    // Chunks of kChunkBytes mapped now, the kept ones among them.
    static std::size_t CountMappedChunks();
    // Chunks of kLargeChunkBytes mapped now, the kept ones among them.
    static std::size_t CountMappedLargeChunks();
    // Emptied chunks kept now, of kChunkBytes and of kLargeChunkBytes.
    static std::size_t CountKeptChunks();
    static std::size_t CountKeptLargeChunks();
};
