// The memory pool: freed heap kept for reuse, block pool reuse and regions, the shared constant-text pool.
#include "port/heapkit/heapkit.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "port/heapkit/huge_page_regions.h"

TEST(HeapKit, ReallocKeepsContentAndNeverReturnsNull) {
    auto* p = static_cast<char*>(_MAllocMemory(4));
    std::memcpy(p, "abc", 4);
    p = static_cast<char*>(MReallocMemory(p, 1 << 20));
    EXPECT_STREQ(p, "abc");
    MFreeMemory(p);
    EXPECT_EQ(_MAllocMemory_MaybeRetNull(std::size_t(1) << 62), nullptr);
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Small blocks as a closed document frees them: what they held stays with the heap, so taking as many
// again (the next document of that size) faults next to none of their pages in anew.
TEST(HeapKit, FreedSmallBlocksStayForTheNextOnesOfThatSize) {
    for (const std::size_t megabytes : {4, 24}) {
        SCOPED_TRACE(megabytes);
        constexpr std::size_t kBlock = 200;
        const std::size_t count = (megabytes << 20) / kBlock;
        std::vector<void*> blocks(count);
        const auto fill = [&] {
            for (void*& block : blocks) std::memset(block = _MAllocMemory(kBlock), 1, kBlock);
        };
        fill();
        for (void* block : blocks) MFreeMemory(block);
        const long before = MinorFaults();
        fill();
        const long faults = MinorFaults() - before;
        for (void* block : blocks) MFreeMemory(block);
        EXPECT_LT(faults, static_cast<long>((megabytes << 20) / 4096 / 20));
    }
}

TEST(HeapKit, BlockPoolReusesFreedBlocksAndFreesAll) {
    CBlockPoolMem pool(24, 4);
    std::vector<void*> blocks;
    for (int i = 0; i < 12; ++i) blocks.push_back(pool.AllocBlock());  // three full regions
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), 12u);
    for (void* b : blocks) std::memset(b, 0xAB, 24);  // every block is fully writable
    pool.FreeBlock(blocks[3]);
    EXPECT_EQ(pool.AllocBlock(), blocks[3]);  // no region has room but the one given back to
    EXPECT_EQ(pool.GetUsedCount(), 12u);
    pool.FreeAll();
    EXPECT_EQ(pool.GetUsedCount(), 0u);
    EXPECT_NE(pool.AllocBlock(), nullptr);
}

TEST(HeapKit, BlockPoolFillsEveryRegionWithRoomBeforeMakingOne) {
    CBlockPoolMem pool(24, 4);
    std::vector<void*> blocks;
    for (int i = 0; i < 400; ++i) blocks.push_back(pool.AllocBlock());  // a hundred full regions
    std::set<void*> freed;
    for (std::size_t i = 5; i < blocks.size(); i += 8) {  // one block of every other region
        pool.FreeBlock(blocks[i]);
        freed.insert(blocks[i]);
    }
    std::set<void*> reused;
    for (std::size_t i = 0; i < freed.size(); ++i) reused.insert(pool.AllocBlock());
    EXPECT_EQ(reused, freed);
    void* fresh = pool.AllocBlock();  // every region is full again
    EXPECT_EQ(std::count(blocks.begin(), blocks.end(), fresh), 0);
    EXPECT_EQ(pool.GetUsedCount(), 401u);
}

// Runs of blocks taken at once fill the regions with room as single ones do: every block apart, those
// given back handed out again first, the count kept, and a shrinking pool's emptied regions released.
TEST(HeapKit, BlockPoolHandsOutRunsLikeSingleBlocks) {
    for (const int shrinkMode : {0, 1}) {
        SCOPED_TRACE(shrinkMode);
        CBlockPoolMem pool(24, 4, shrinkMode);
        std::vector<void*> blocks(1);
        blocks[0] = pool.AllocBlock();
        for (const std::size_t run : {1, 3, 4, 9}) {  // within the open region, to its end, across regions
            std::vector<void*> taken(run);
            pool.AllocBlocks(taken.data(), run);
            blocks.insert(blocks.end(), taken.begin(), taken.end());
        }
        EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
        for (void* b : blocks) std::memset(b, 0xAB, 24);
        EXPECT_EQ(pool.GetUsedCount(), blocks.size());

        const std::set<void*> freed = {blocks[2], blocks[7], blocks[12]};
        for (void* b : freed) pool.FreeBlock(b);
        std::vector<void*> again(freed.size());
        pool.AllocBlocks(again.data(), again.size());
        EXPECT_EQ(std::set<void*>(again.begin(), again.end()), freed);
        pool.AllocBlocks(nullptr, 0);
        EXPECT_EQ(pool.GetUsedCount(), blocks.size());
        for (void* b : blocks) pool.FreeBlock(b);
        EXPECT_EQ(pool.GetUsedCount(), 0u);
    }
}

// A run given back at once may mix regions in any order: each block goes back once, the others keep their
// bytes, the count follows, and a pool that keeps its regions hands the same blocks out again.
TEST(HeapKit, BlockPoolTakesBackRunsMixingRegions) {
    const struct {
        const char* name;
        std::vector<std::size_t> run;  // indexes of blocks 0-15: block i lies in region i / 4
    } cases[] = {
        {"one whole region", {0, 1, 2, 3}},
        {"two regions taking turns", {4, 8, 5, 9, 6}},
        {"a region emptied before the next one's blocks", {0, 1, 2, 3, 4, 5}},
        {"one block of every full region", {1, 5, 9, 13}},
        {"back to a region left before", {2, 6, 3, 7, 10, 0, 1}},
    };
    for (const auto& c : cases) {
        for (const int shrinkMode : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (shrinkMode ? ", shrinking" : ""));
            CBlockPoolMem pool(24, 4, shrinkMode);
            std::vector<void*> blocks(16);
            for (void*& b : blocks) b = pool.AllocBlock();
            for (std::size_t i = 0; i < blocks.size(); ++i) std::memset(blocks[i], int(i), 24);
            std::vector<void*> run;
            for (std::size_t i : c.run) run.push_back(blocks[i]);
            pool.FreeBlocks(run.data(), run.size());
            EXPECT_EQ(pool.GetUsedCount(), blocks.size() - run.size());
            const std::set<void*> freed(run.begin(), run.end());
            for (std::size_t i = 0; i < blocks.size(); ++i) {
                if (freed.count(blocks[i])) continue;
                EXPECT_EQ(static_cast<unsigned char*>(blocks[i])[23], i) << i;
            }
            std::vector<void*> again(run.size());
            pool.AllocBlocks(again.data(), again.size());
            if (shrinkMode == 0) {
                EXPECT_EQ(std::set<void*>(again.begin(), again.end()), freed);
            }
            std::set<void*> inUse(again.begin(), again.end());
            for (void* b : blocks)
                if (!freed.count(b)) inUse.insert(b);
            EXPECT_EQ(inUse.size(), blocks.size());
            const std::vector<void*> all(inUse.begin(), inUse.end());
            pool.FreeBlocks(all.data(), all.size());
            EXPECT_EQ(pool.GetUsedCount(), 0u);
        }
    }
}

TEST(HeapKit, ShrinkingPoolReleasesEmptyRegions) {
    CBlockPoolMem pool(8, 2, 1);
    void* a = pool.AllocBlock();
    void* b = pool.AllocBlock();
    void* c = pool.AllocBlock();  // second region
    pool.FreeBlock(c);            // its region goes back
    pool.FreeBlock(a);
    void* d = pool.AllocBlock();
    EXPECT_EQ(d, a);
    pool.FreeBlock(b);
    pool.FreeBlock(d);
    EXPECT_EQ(pool.GetUsedCount(), 0u);
}

namespace {

struct Mapping {
    std::uintptr_t start, end;
    bool hugePages;  // advised for huge pages ("hg" among its flags)
    std::uint64_t hugePageKb = 0;  // backed by huge pages ("AnonHugePages")
};

std::vector<Mapping> ReadMappings() {
    std::vector<Mapping> mappings;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    while (std::getline(smaps, line)) {
        std::uintptr_t start, end;
        char dash;
        std::istringstream header(line);
        if (line.find(':') > line.find(' ') && header >> std::hex >> start >> dash >> end && dash == '-') {
            mappings.push_back({start, end, false});
        } else if (line.starts_with("AnonHugePages:") && !mappings.empty()) {
            mappings.back().hugePageKb = std::stoull(line.substr(line.find(':') + 1));
        } else if (line.starts_with("VmFlags:") && !mappings.empty()) {
            mappings.back().hugePages = (line + " ").find(" hg ") != std::string::npos;
        }
    }
    return mappings;
}

bool OnHugePageMapping(const void* block) {
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    for (const Mapping& m : ReadMappings())
        if (m.start <= address && address < m.end) return m.hugePages;
    return false;
}

std::uintptr_t HugePageMappedBytes() {
    std::uintptr_t bytes = 0;
    for (const Mapping& m : ReadMappings())
        if (m.hugePages) bytes += m.end - m.start;
    return bytes;
}

std::uint64_t HugePageKbAround(const void* block) {
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    for (const Mapping& m : ReadMappings())
        if (m.start <= address && address < m.end) return m.hugePageKb;
    return 0;
}

bool KernelHasHugePages() { return std::filesystem::exists("/sys/kernel/mm/transparent_hugepage/enabled"); }

#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25
#endif

// Whether the kernel moves a touched 2 MB range onto a huge page when asked (Linux 6.1 on, and a free huge
// page at hand): older kernels and a fragmented memory refuse, and the pool then keeps small pages.
bool KernelCollapsesOntoHugePages() {
    constexpr std::size_t kHuge = std::size_t(2) << 20;
    void* mapped = mmap(nullptr, 2 * kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return false;
    auto* start = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(mapped) + kHuge - 1) & ~(kHuge - 1));
    std::memset(start, 1, kHuge);
    const bool collapsed = madvise(start, kHuge, MADV_COLLAPSE) == 0;
    munmap(mapped, 2 * kHuge);
    return collapsed;
}

struct PoolCase {
    std::size_t blockSize;
    std::size_t blocksPerRegion;
    int shrinkMode;
    std::size_t count;  // enough to pass 16 MB, from which regions go on huge pages, by several chunks
    bool lastOnHugePages;
    BlockPoolRegions regions = BlockPoolRegions::kChunks;
};

// Fills a block with its index: its first and last words hold the index, the bytes between a pattern.
void Stamp(void* block, std::size_t size, std::uint64_t index) {
    std::memset(block, int(index & 0x7F), size);
    std::memcpy(block, &index, sizeof index);
    std::memcpy(static_cast<char*>(block) + size - sizeof index, &index, sizeof index);
}

bool HasStamp(const void* block, std::size_t size, std::uint64_t index) {
    std::uint64_t first, last;
    std::memcpy(&first, block, sizeof first);
    std::memcpy(&last, static_cast<const char*>(block) + size - sizeof last, sizeof last);
    return first == index && last == index;
}

// Every block handed out is 8-byte aligned and apart from all others (an overlap breaks a stamp).
void ExpectApartAndStamped(const std::vector<void*>& blocks, std::size_t size) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i]) % 8, 0u) << i;
        Stamp(blocks[i], size, i);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) ASSERT_TRUE(HasStamp(blocks[i], size, i)) << i;
}

}  // namespace

// The region of every address of every region of a chunk, for region sizes from the smallest to the largest
// that four fit a chunk, and at chunk addresses low and high: the scaled reciprocal must never round to a
// neighbour, least of all at a region's first and last byte.
TEST(HeapKit, ChunkRegionGridFindsTheRegionOfEveryAddress) {
    constexpr std::size_t kLargest =
        (kHugePageBytes - kChunkHeaderBytes) / 4 / kChunkRegionAlignment * kChunkRegionAlignment;
    static_assert(ChunkRegionsFit(kLargest) && !ChunkRegionsFit(kLargest + 1) && !ChunkRegionsFit(0));
    const std::size_t requests[] = {1, 64, 65, 200, 4104, 32824, 72000, kLargest - 63, kLargest};
    const std::uintptr_t chunks[] = {kHugePageBytes, std::uintptr_t(0x7f12) * kHugePageBytes};
    for (const std::size_t bytes : requests) {
        const CChunkRegionGrid grid(bytes);
        const std::size_t regionBytes = ChunkRegionBytes(bytes);
        ASSERT_GE(regionBytes, bytes);
        ASSERT_EQ(regionBytes % kChunkRegionAlignment, 0u);
        for (const std::uintptr_t chunk : chunks) {
            const std::size_t regions = (kHugePageBytes - kChunkHeaderBytes) / regionBytes;
            for (std::size_t k = 0; k < regions; ++k) {
                const std::uintptr_t region = chunk + kChunkHeaderBytes + k * regionBytes;
                for (const std::size_t offset :
                     {std::size_t(0), std::size_t(8), regionBytes / 2, regionBytes - 1}) {
                    const auto* address = reinterpret_cast<const void*>(region + offset);
                    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(grid.RegionOf(address)), region)
                        << "request " << bytes << ", region " << k << ", offset " << offset;
                }
            }
        }
    }
}


// Past 16 MB a pool's regions come from huge-page chunks, before from chunks on small pages; a pool of
// heap regions stays on the heap. Region and chunk edges, giving blocks back and taking them again must
// not change what the pool hands out.
TEST(HeapKit, LargePoolsKeepBlocksApartThroughRegionsChunksAndReuse) {
    const PoolCase cases[] = {
        {280, 256, 1, 80000, true},  // regions of about 72 KB, 28 to a chunk
        {24, 4, 0, 800000, true},    // small regions, thousands to a chunk, never given back
        {8, 2, 1, 1600000, true},    // two blocks per region, given back with their last block
        {200000, 4, 1, 120, false},  // regions too large for a chunk stay with the plain allocator
        {112, 32, 1, 200000, false, BlockPoolRegions::kHeap},  // heap regions, never chunks, however many
    };
    for (const PoolCase& c : cases) {
        SCOPED_TRACE(c.blockSize);
        CBlockPoolMem pool(c.blockSize, c.blocksPerRegion, c.shrinkMode, c.regions);
        std::vector<void*> blocks;
        for (std::size_t i = 0; i < c.count; ++i) blocks.push_back(pool.AllocBlock());
        ExpectApartAndStamped(blocks, c.blockSize);
        if (KernelHasHugePages()) {
            EXPECT_EQ(OnHugePageMapping(blocks.back()), c.lastOnHugePages);
        }

        std::set<void*> freed;
        for (std::size_t i = 1; i < blocks.size(); i += 3) {
            pool.FreeBlock(blocks[i]);
            freed.insert(blocks[i]);
        }
        for (std::size_t i = 0; i < blocks.size(); i += 3)
            ASSERT_TRUE(HasStamp(blocks[i], c.blockSize, i)) << i;
        std::set<void*> reused;
        for (std::size_t i = 0; i < freed.size(); ++i) reused.insert(pool.AllocBlock());
        EXPECT_EQ(reused, freed);

        // Given back in the opposite order, a shrinking pool lets every region and chunk go; taking the
        // blocks again must give whole, separate blocks.
        for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) pool.FreeBlock(*block);
        EXPECT_EQ(pool.GetUsedCount(), 0u);
        for (void*& block : blocks) block = pool.AllocBlock();
        ExpectApartAndStamped(blocks, c.blockSize);
    }
}

// A small pool's chunks stay on small pages; a large one asks for huge pages, keeps its emptied chunks
// for the next fill and lets them go when asked.
TEST(HeapKit, OnlyLargePoolsAskForHugePagesAndGiveThemBack) {
    if (!KernelHasHugePages()) GTEST_SKIP() << "this kernel has no huge pages";
    GiveSpareChunksBack();
    const std::uintptr_t before = HugePageMappedBytes();
    {
        CBlockPoolMem pool(280, 256, 1);
        std::vector<void*> blocks;
        for (int i = 0; i < 1000; ++i) blocks.push_back(pool.AllocBlock());
        EXPECT_FALSE(OnHugePageMapping(blocks.back()));
        for (int i = 0; i < 99000; ++i) blocks.push_back(pool.AllocBlock());  // about 29 MB
        EXPECT_FALSE(OnHugePageMapping(blocks.front()));
        EXPECT_TRUE(OnHugePageMapping(blocks.back()));
        EXPECT_GE(HugePageMappedBytes(), before + (std::uintptr_t(8) << 20));
        for (void* block : blocks) pool.FreeBlock(block);
        EXPECT_GE(HugePageMappedBytes(), before + (std::uintptr_t(8) << 20));
        GiveSpareChunksBack();
        EXPECT_LE(HugePageMappedBytes(), before);
    }
}

// Once a pool takes huge pages, the chunks it filled before on small pages are moved onto huge pages
// too, so that a walk over the whole pool misses the address cache as little as over its later blocks.
TEST(HeapKit, ChunksFilledOnSmallPagesMoveOntoHugePagesOnceThePoolIsLarge) {
    if (!KernelHasHugePages()) GTEST_SKIP() << "this kernel has no huge pages";
    CBlockPoolMem pool(312, 256, 1);  // a region size of its own among the tests' pools
    std::vector<void*> blocks;
    for (int i = 0; i < 8000; ++i) blocks.push_back(pool.AllocBlock());  // about 2.5 MB: one chunk full
    ExpectApartAndStamped(blocks, 312);
    for (int i = 0; i < 72000; ++i) blocks.push_back(pool.AllocBlock());  // about 25 MB
    ASSERT_FALSE(OnHugePageMapping(blocks.front()));
    ASSERT_TRUE(OnHugePageMapping(blocks.back()));
    if (HugePageKbAround(blocks.back()) == 0) GTEST_SKIP() << "the system gave no huge page";
    if (!KernelCollapsesOntoHugePages()) GTEST_SKIP() << "the kernel moves no range onto huge pages";
    EXPECT_GE(HugePageKbAround(blocks.front()), 2048u);
    for (std::size_t i = 0; i < 8000; ++i) ASSERT_TRUE(HasStamp(blocks[i], 312, i)) << i;  // moved whole
    ExpectApartAndStamped(blocks, 312);
    for (void* block : blocks) pool.FreeBlock(block);
}

namespace {

constexpr std::size_t kSpareChunkFloor = 32;  // empty chunks kept at least, of all region sizes together

std::uintptr_t ChunkOf(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block) & ~((std::uintptr_t(2) << 20) - 1);
}

// The chunks that still lie in a mapping of the process.
std::set<std::uintptr_t> Mapped(const std::set<std::uintptr_t>& chunks) {
    const std::vector<Mapping> mappings = ReadMappings();
    std::set<std::uintptr_t> mapped;
    for (const std::uintptr_t chunk : chunks)
        for (const Mapping& m : mappings)
            if (m.start <= chunk && chunk < m.end) mapped.insert(chunk);
    return mapped;
}

// A pool of large blocks, four to a region and four or five regions to a chunk, so that a chunk takes
// few blocks and few touched pages; each `which` gives a region size of its own among the tests' pools.
struct ChunkFill {
    explicit ChunkFill(int which) : pool(100000 + 1000 * std::size_t(which), 4, 1) {}
    // Takes blocks until they lie in `count` chunks; the chunks they took.
    std::set<std::uintptr_t> Fill(std::size_t count) {
        std::set<std::uintptr_t> chunks;
        while (chunks.size() < count) {
            blocks.push_back(pool.AllocBlock());
            chunks.insert(ChunkOf(blocks.back()));
        }
        return chunks;
    }
    // Takes as many blocks as the first fill took again; the chunks they took.
    std::set<std::uintptr_t> Refill() {
        std::set<std::uintptr_t> chunks;
        for (void*& block : blocks) chunks.insert(ChunkOf(block = pool.AllocBlock()));
        return chunks;
    }
    void Empty() {
        for (void* block : blocks) pool.FreeBlock(block);
    }
    CBlockPoolMem pool;
    std::vector<void*> blocks;
};

}  // namespace

// Emptied chunks are kept for the next fill of their region size, of all sizes together up to as many as
// were in use at once (and at least up to a floor), so that a document closed and the next one loaded fault
// none of their pages in anew; past that they go back to the system, and GiveSpareChunksBack lets every
// kept one go.
TEST(HeapKit, EmptiedChunksAreKeptUpToTheBoundAndServeTheNextFill) {
    struct Case {
        int pools;             // of region sizes of their own
        std::size_t chunks;    // each fills, all on small pages
        bool together;         // all filled before any is emptied, else each emptied before the next fills
        std::size_t kept;      // of them all after every pool is emptied
    };
    const Case cases[] = {
        {1, 1, true, 1},
        {1, 6, true, 6},
        {5, 6, true, 30},                 // sizes together, under the floor
        {4, 8, true, kSpareChunkFloor},   // at it
        {5, 7, true, 35},                 // past it: as many as were in use at once
        {5, 7, false, kSpareChunkFloor},  // 7 in use at once: the floor holds, three chunks go back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pools << " pools of " << c.chunks << " chunks"
                                        << (c.together ? " together" : " in turn"));
        GiveSpareChunksBack();  // what earlier fills kept would count against the bound
        std::vector<std::unique_ptr<ChunkFill>> fills;
        std::set<std::uintptr_t> filled;
        for (int p = 0; p < c.pools; ++p) {
            fills.push_back(std::make_unique<ChunkFill>(p));
            const std::set<std::uintptr_t> chunks = fills.back()->Fill(c.chunks);
            ASSERT_FALSE(OnHugePageMapping(fills.back()->blocks.back()));
            filled.insert(chunks.begin(), chunks.end());
            if (!c.together) fills.back()->Empty();
        }
        if (c.together)
            for (auto& fill : fills) fill->Empty();
        const std::set<std::uintptr_t> kept = Mapped(filled);
        EXPECT_EQ(kept.size(), c.kept);

        // The same fills again take every kept chunk before any new one.
        std::set<std::uintptr_t> used;
        for (auto& fill : fills) {
            const std::set<std::uintptr_t> chunks = fill->Refill();
            used.insert(chunks.begin(), chunks.end());
        }
        EXPECT_TRUE(std::includes(used.begin(), used.end(), kept.begin(), kept.end()));
        for (auto& fill : fills) fill->Empty();
        GiveSpareChunksBack();
        EXPECT_TRUE(Mapped(used).empty());
    }
}

// Threads fill and empty pools of their own sizes at once: each fill takes back the chunks its pool kept,
// none of them lost or handed to another size.
TEST(HeapKit, ChunksKeptForPoolsOnSeveralThreadsServeEachPoolAgain) {
    constexpr int kThreads = 4;
    constexpr std::size_t kChunks = 6;  // kThreads * kChunks stay under the floor
    GiveSpareChunksBack();
    std::set<std::uintptr_t> firstFills[kThreads];
    bool keptOwn[kThreads] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            ChunkFill fill(10 + t);
            firstFills[t] = fill.Fill(kChunks);
            keptOwn[t] = true;
            for (int round = 0; round < 20; ++round) {
                fill.Empty();
                keptOwn[t] = keptOwn[t] && fill.Refill() == firstFills[t];
            }
            fill.Empty();
        });
    for (std::thread& thread : threads) thread.join();
    std::set<std::uintptr_t> all;
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_TRUE(keptOwn[t]) << t;
        all.insert(firstFills[t].begin(), firstFills[t].end());
    }
    EXPECT_EQ(all.size(), kThreads * kChunks);
    EXPECT_EQ(Mapped(all), all);
    GiveSpareChunksBack();
    EXPECT_TRUE(Mapped(all).empty());
}

// A block whose slot (the block and the pool's header word) is a multiple of 64 bytes starts a cache
// line, so that a 120-byte element spans two lines, not three.
TEST(HeapKit, BlocksOfWholeLineSlotsStartACacheLine) {
    for (const std::size_t blockSize : {56, 120, 248}) {
        SCOPED_TRACE(blockSize);
        CBlockPoolMem pool(blockSize, 256, 1);
        std::vector<void*> blocks;
        for (int i = 0; i < 2000; ++i) blocks.push_back(pool.AllocBlock());
        for (void* block : blocks) ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % 64, 0u);
        for (void* block : blocks) pool.FreeBlock(block);
    }
}

TEST(HeapKit, ConstTextPoolSharesAndCountsReferences) {
    const char16_t* a = gAddIntoConstTextPool(u"启动类");
    const char16_t* b = gAddIntoConstTextPool(u"启动类");
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::u16string(a), u"启动类");
    EXPECT_TRUE(gRemoveFromConstTextPool(a));
    EXPECT_EQ(std::u16string(b), u"启动类");  // one reference remains
    EXPECT_TRUE(gRemoveFromConstTextPool(b));
    EXPECT_FALSE(gRemoveFromConstTextPool(b));
    EXPECT_FALSE(gRemoveFromConstTextPool(u"not pooled"));
    EXPECT_EQ(gAddIntoConstTextPool(nullptr), nullptr);
}

// Texts held while the pool grows through many rehashes keep their counts: each drop of a reference
// finds its own text, and only the last one frees it.
TEST(HeapKit, ConstTextPoolKeepsCountsAsItGrows) {
    std::vector<std::u16string> texts;
    for (int i = 0; i < 3000; ++i)
        texts.push_back(u"类型" + std::u16string(i / 26 + 1, char16_t(u'a' + i % 26)));
    std::vector<const char16_t*> pooled;
    for (const std::u16string& text : texts) pooled.push_back(gAddIntoConstTextPool(text.c_str()));
    for (std::size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(gAddIntoConstTextPool(texts[i].c_str()), pooled[i]);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_TRUE(gRemoveFromConstTextPool(pooled[i]));
        ASSERT_EQ(std::u16string(pooled[i]), texts[i]) << i;  // the second reference holds it
    }
    for (const char16_t* text : pooled) ASSERT_TRUE(gRemoveFromConstTextPool(text));
    for (const char16_t* text : pooled) EXPECT_FALSE(gRemoveFromConstTextPool(text));  // looked up, not read
}

TEST(HeapKit, ConstTextPoolIsSafeAcrossThreads) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 2000; ++i) {
                const char16_t* p = gAddIntoConstTextPool(i % 2 ? u"alpha" : u"beta");
                ASSERT_TRUE(gRemoveFromConstTextPool(p));
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_FALSE(gRemoveFromConstTextPool(u"alpha"));
}
