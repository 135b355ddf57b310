// The attribute records of an element in one counted block.
#include "model/prg_attribute_list.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "model/record_pool.h"
#include "port/heapkit/heapkit.h"

namespace {

// Blocks with room for two or four records, which nearly every element with attributes has, come from
// record pools of their own, not from among the heap's texts: the records of a document's declarations
// lie near each other, so that a walk over the declarations touches few pages. Larger blocks come from
// the heap.
constexpr std::int64_t kPooledRooms[] = {2, 4};
constexpr std::size_t kBlocksPerRegion = 128;

std::size_t BlockBytes(std::int64_t headerBytes, std::int64_t capacity) {
    return static_cast<std::size_t>(headerBytes + capacity * std::int64_t(sizeof(CPrgAttribute)));
}

// The pool of the blocks whose room is kPooledRooms[which]; null for a room of no pool.
CRecordPool* PoolOf(std::int64_t capacity, std::int64_t headerBytes) {
    static CRecordPool* pools[std::size(kPooledRooms)] = {
        new CRecordPool(BlockBytes(headerBytes, kPooledRooms[0]), kBlocksPerRegion),
        new CRecordPool(BlockBytes(headerBytes, kPooledRooms[1]), kBlocksPerRegion)};  // for the whole process
    for (std::size_t which = 0; which < std::size(kPooledRooms); ++which)
        if (capacity == kPooledRooms[which]) return pools[which];
    return nullptr;
}

}  // namespace

CPrgAttributeList::~CPrgAttributeList() { Remove(0, GetCount()); }

std::int64_t CPrgAttributeList::RoomFor(std::int64_t count) {
    for (const std::int64_t room : kPooledRooms)
        if (count <= room) return room;
    return count;
}

CPrgAttributeList::Block* CPrgAttributeList::TakeBlock(std::int64_t capacity) {
    CRecordPool* pool = PoolOf(capacity, kHeaderBytes);
    void* block = pool ? pool->Alloc() : _MAllocMemory(BlockBytes(kHeaderBytes, capacity));
    return static_cast<Block*>(block);
}

void CPrgAttributeList::GiveBlock(Block* block) {
    if (CRecordPool* pool = PoolOf(block->capacity, kHeaderBytes))
        pool->Free(block);
    else
        MFreeMemory(block);
}

void CPrgAttributeList::Reserve(std::int64_t count) {
    if (count <= GetCapacity()) return;
    const std::int64_t capacity = RoomFor(std::max({count, kFirstCapacity, GetCount() + GetCount() / 2}));
    const std::int64_t held = GetCount();
    Block* grown = TakeBlock(capacity);
    // The records are moved bytewise: they hold plain values and owning pointers only.
    if (held)
        std::memcpy(static_cast<void*>(reinterpret_cast<char*>(grown) + kHeaderBytes),
                    static_cast<const void*>(Records()), static_cast<std::size_t>(held) * sizeof(CPrgAttribute));
    if (m_block) GiveBlock(m_block);
    m_block = grown;
    m_block->count = static_cast<std::int32_t>(held);
    m_block->capacity = static_cast<std::int32_t>(capacity);
}

CPrgAttribute* CPrgAttributeList::Insert(std::int64_t index, std::int64_t count) {
    const std::int64_t held = GetCount();
    Reserve(held + count);
    CPrgAttribute* at = Records() + index;
    std::memmove(static_cast<void*>(at + count), static_cast<const void*>(at),
                 static_cast<std::size_t>(held - index) * sizeof(CPrgAttribute));
    for (std::int64_t i = 0; i < count; ++i) new (at + i) CPrgAttribute;
    m_block->count = static_cast<std::int32_t>(held + count);
    return at;
}

void CPrgAttributeList::Remove(std::int64_t first, std::int64_t count) {
    if (count <= 0) return;
    const std::int64_t held = GetCount();
    CPrgAttribute* at = Records() + first;
    for (std::int64_t i = 0; i < count; ++i) at[i].~CPrgAttribute();
    if (held == count) {
        GiveBlock(m_block);
        m_block = nullptr;
        return;
    }
    std::memmove(static_cast<void*>(at), static_cast<const void*>(at + count),
                 static_cast<std::size_t>(held - first - count) * sizeof(CPrgAttribute));
    m_block->count = static_cast<std::int32_t>(held - count);
}
