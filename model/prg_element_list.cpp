// The element pointers of a group, a few in place and more in a growing block.
#include "model/prg_element_list.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "port/heapkit/heapkit.h"

namespace {
constexpr std::size_t kItem = sizeof(CPrgElement*);
constexpr std::int64_t kDoublingBelow = 16;
}  // namespace

void CPrgElementList::Insert(std::int64_t index, CPrgElement* const* elements, std::int64_t count) {
    if (count <= 0) return;
    if (count == 1 && index == m_count && m_count < m_capacity) {  // a reader's append
        Data()[m_count++] = elements[0];
        return;
    }
    std::memcpy(OpenGap(index, count), elements, static_cast<std::size_t>(count) * kItem);
}

CPrgElement** CPrgElementList::OpenGap(std::int64_t index, std::int64_t count) {
    const std::int64_t total = m_count + count;
    CPrgElement** data = Data();
    const auto before = static_cast<std::size_t>(index), after = static_cast<std::size_t>(m_count - index);
    if (total <= m_capacity) {
        if (after) std::memmove(data + index + count, data + index, after * kItem);
    } else {
        // A short list, a block of statements read one by one, doubles: it is copied less often.
        const std::int64_t grown = m_capacity < kDoublingBelow ? 2 * m_capacity : m_capacity + m_capacity / 2;
        const std::int64_t capacity = std::max<std::int64_t>(total, grown);
        auto** block = static_cast<CPrgElement**>(_MAllocMemory(static_cast<std::size_t>(capacity) * kItem));
        std::memcpy(block, data, before * kItem);
        std::memcpy(block + index + count, data + index, after * kItem);
        if (m_capacity > kInPlace) MFreeMemory(m_block);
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

void CPrgElementList::Free() {
    if (m_capacity > kInPlace) MFreeMemory(m_block);
    m_count = 0;
    m_capacity = kInPlace;
    m_inPlace[0] = m_inPlace[1] = nullptr;
}

void CPrgElementList::Swap(CPrgElementList& other) {
    std::swap(m_count, other.m_count);
    std::swap(m_capacity, other.m_capacity);
    // The bytes of the union, whichever of its members each list uses.
    CPrgElement* held[kInPlace];
    std::memcpy(held, m_inPlace, sizeof held);
    std::memcpy(m_inPlace, other.m_inPlace, sizeof held);
    std::memcpy(other.m_inPlace, held, sizeof held);
}
