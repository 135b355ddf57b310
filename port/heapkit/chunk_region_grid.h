// How a 2 MB chunk of block pool regions is laid out: a header, then regions of one size end to end. The
// region that holds an address is found from the address alone, so a pool's blocks need no pointer to
// their region written into each slot.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t kHugePageBytes = std::size_t(2) << 20;
constexpr std::size_t kChunkHeaderBytes = 64;
constexpr std::size_t kChunkRegionAlignment = 64;

// The size of a chunk's regions that serve a request of `bytes`.
constexpr std::size_t ChunkRegionBytes(std::size_t bytes) {
    return (bytes + kChunkRegionAlignment - 1) / kChunkRegionAlignment * kChunkRegionAlignment;
}
// Chunks serve regions of that size only when at least four fit one.
constexpr bool ChunkRegionsFit(std::size_t bytes) {
    return bytes > 0 && ChunkRegionBytes(bytes) * 4 <= kHugePageBytes - kChunkHeaderBytes;
}

// The regions of one size. The division by the region size is a multiplication by its reciprocal scaled
// by 2^42: exact for every offset within a chunk, since both offset and size lie below 2^21.
class CChunkRegionGrid {
public:
    // For requests of `bytes` that ChunkRegionsFit.
    explicit constexpr CChunkRegionGrid(std::size_t bytes)
        : m_regionBytes(ChunkRegionBytes(bytes)),
          m_reciprocal(((std::uint64_t(1) << kShift) + m_regionBytes - 1) / m_regionBytes) {}

    std::size_t GetRegionBytes() const { return m_regionBytes; }
    // The start of the region that holds the address, which lies in a region of this size.
    void* RegionOf(const void* address) const {
        const auto at = reinterpret_cast<std::uintptr_t>(address);
        const std::uintptr_t first = (at & ~(kHugePageBytes - 1)) + kChunkHeaderBytes;
        const std::uint64_t index = ((at - first) * m_reciprocal) >> kShift;
        return reinterpret_cast<void*>(first + index * m_regionBytes);
    }

private:
    static constexpr unsigned kShift = 42;
    std::size_t m_regionBytes;
    std::uint64_t m_reciprocal;
};
