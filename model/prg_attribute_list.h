// CPrgAttributeList: the attribute records of one element, by value in one block that starts with their
// count and capacity. One pointer while the element has none, as most have.
#pragma once

#include <cstdint>
#include <functional>

#include "model/prg_attribute.h"

class CPrgAttributeList {
public:
    CPrgAttributeList() = default;
    ~CPrgAttributeList();
    CPrgAttributeList(const CPrgAttributeList&) = delete;
    CPrgAttributeList& operator=(const CPrgAttributeList&) = delete;

    std::int64_t GetCount() const { return m_block ? m_block->count : 0; }
    std::int64_t GetCapacity() const { return m_block ? m_block->capacity : 0; }
    // The record at the index, which must be below the count. Records move when the list grows.
    CPrgAttribute* GetAt(std::int64_t index) const { return Records() + index; }
    // count (> 0) empty records at index (0 to the count): the first of them. Room grows by half the
    // records held, from two; room for up to four records is two or four.
    CPrgAttribute* Insert(std::int64_t index, std::int64_t count);
    // Whether the address lies within the records, as a short name held in place does.
    bool Holds(const void* address) const {
        const std::less<const void*> before;
        return m_block && !before(address, Records()) && before(address, Records() + GetCount());
    }
    // Destroys the records (a range within the list); the block goes with the last one.
    void Remove(std::int64_t first, std::int64_t count);

private:
    struct Block {
        std::int32_t count;
        std::int32_t capacity;
        // the records follow
    };
    static constexpr std::int64_t kFirstCapacity = 2;
    static constexpr std::int64_t kHeaderBytes = 8;
    static_assert(sizeof(Block) == kHeaderBytes && alignof(CPrgAttribute) <= kHeaderBytes,
                  "the records follow the header aligned");

    CPrgAttribute* Records() const {
        return reinterpret_cast<CPrgAttribute*>(reinterpret_cast<char*>(m_block) + kHeaderBytes);
    }
    void Reserve(std::int64_t count);
    // The room of a block for count records, and a block of such a room taken and given back.
    static std::int64_t RoomFor(std::int64_t count);
    static Block* TakeBlock(std::int64_t capacity);
    static void GiveBlock(Block* block);

    Block* m_block = nullptr;
};
