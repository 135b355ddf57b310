// The element pointers of a group, a few in place and more in a growing block.
#include "model/prg_element_list.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "model/record_pool.h"
#include "port/heapkit/heapkit.h"

namespace {
constexpr std::size_t kItem = sizeof(CPrgElement*);
constexpr std::int64_t kDoublingBelow = 16;

// Blocks of four or eight pointers, the operands of a call or a longer expression, come from pools of their
// own: a load makes thousands of them, and the general allocator's take and return cost several times a
// pooled block's. Larger blocks come from the heap.
constexpr std::int64_t kPooledRooms[] = {4, 8};
constexpr std::size_t kBlocksPerRegion = 512;

// The pool of blocks with room for kPooledRooms[which] pointers, for the whole process.
CRecordPool& PoolAt(std::size_t which) {
    static CRecordPool* pools[std::size(kPooledRooms)] = {
        new CRecordPool(kPooledRooms[0] * kItem, kBlocksPerRegion, BlockPoolRegions::kHeap),
        new CRecordPool(kPooledRooms[1] * kItem, kBlocksPerRegion, BlockPoolRegions::kHeap)};
    return *pools[which];
}

// Which pool holds blocks of the capacity; -1 for none.
int PoolIndexOf(std::int64_t capacity) {
    for (std::size_t which = 0; which < std::size(kPooledRooms); ++which)
        if (capacity == kPooledRooms[which]) return static_cast<int>(which);
    return -1;
}

// The thread's own runs of each pool's blocks: a block is taken from them and given back to them without
// the pool's lock, and a release that frees thousands of lists returns them to the pool half a run at a time.
CRecordSpares& SparesAt(std::size_t which) {
    thread_local CRecordSpares spares[std::size(kPooledRooms)] = {CRecordSpares(PoolAt(0)), CRecordSpares(PoolAt(1))};
    return spares[which];
}

CPrgElement** TakeBlock(std::int64_t capacity) {
    const int which = PoolIndexOf(capacity);
    void* block = which >= 0 ? SparesAt(static_cast<std::size_t>(which)).Take()
                             : _MAllocMemory(static_cast<std::size_t>(capacity) * kItem);
    return static_cast<CPrgElement**>(block);
}

void GiveBlock(CPrgElement** block, std::int64_t capacity) {
    const int which = PoolIndexOf(capacity);
    if (which >= 0)
        SparesAt(static_cast<std::size_t>(which)).Give(block);
    else
        MFreeMemory(block);
}

// The capacity a list of count pointers grows to from the one it has: a pooled room when one fits.
std::int64_t GrownCapacity(std::int64_t capacity, std::int64_t count) {
    // A short list, a block of statements read one by one, doubles: it is copied less often.
    const std::int64_t grown = capacity < kDoublingBelow ? 2 * capacity : capacity + capacity / 2;
    const std::int64_t needed = std::max(count, grown);
    for (const std::int64_t room : kPooledRooms)
        if (needed <= room) return room;
    return needed;
}
}  // namespace

void CPrgElementList::InsertIntoGap(std::int64_t index, CPrgElement* const* elements, std::int64_t count) {
    if (count <= 0) return;
    std::memcpy(OpenGap(index, count), elements, static_cast<std::size_t>(count) * kItem);
}

CPrgElement** CPrgElementList::OpenGap(std::int64_t index, std::int64_t count) {
    const std::int64_t total = m_count + count;
    CPrgElement** data = Data();
    const auto before = static_cast<std::size_t>(index), after = static_cast<std::size_t>(m_count - index);
    if (total <= m_capacity) {
        if (after) std::memmove(data + index + count, data + index, after * kItem);
    } else {
        const std::int64_t capacity = GrownCapacity(m_capacity, total);
        CPrgElement** block = TakeBlock(capacity);
        // Most blocks are taken by an empty list, a new operand group of three or more: nothing to copy.
        if (before) std::memcpy(block, data, before * kItem);
        if (after) std::memcpy(block + index + count, data + index, after * kItem);
        if (m_capacity > kInPlace) GiveBlock(m_block, m_capacity);
        m_block = block;
        m_capacity = static_cast<std::uint32_t>(capacity);
    }
    m_count = static_cast<std::uint32_t>(total);
    return Data() + index;
}

void CPrgElementList::Remove(std::int64_t first, std::int64_t count) {
    if (count <= 0) return;
    if (count == m_count) {
        Free();
        return;
    }
    CPrgElement** data = Data();
    std::memmove(data + first, data + first + count,
                 static_cast<std::size_t>(m_count - first - count) * sizeof(CPrgElement*));
    m_count -= static_cast<std::uint32_t>(count);
}

void CPrgElementList::GiveUpBlock() { GiveBlock(m_block, m_capacity); }
