// The attribute records of an element in one counted block.
#include "model/prg_attribute_list.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "port/heapkit/heapkit.h"

CPrgAttributeList::~CPrgAttributeList() { Remove(0, GetCount()); }

void CPrgAttributeList::Reserve(std::int64_t count) {
    if (count <= GetCapacity()) return;
    const std::int64_t capacity = std::max({count, kFirstCapacity, GetCount() + GetCount() / 2});
    const auto bytes =
        static_cast<std::size_t>(kHeaderBytes + capacity * std::int64_t(sizeof(CPrgAttribute)));
    const std::int32_t held = static_cast<std::int32_t>(GetCount());
    // The records are moved bytewise: they hold plain values and owning pointers only.
    m_block = static_cast<Block*>(MReallocMemory(m_block, bytes));
    m_block->count = held;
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
        MFreeMemory(m_block);
        m_block = nullptr;
        return;
    }
    std::memmove(static_cast<void*>(at), static_cast<const void*>(at + count),
                 static_cast<std::size_t>(held - first - count) * sizeof(CPrgAttribute));
    m_block->count = static_cast<std::int32_t>(held - count);
}
