// CPrgElementList: the element pointers of a group. Most groups of a program are the operands of one
// operator, one or two elements: up to two pointers are held in place, more in a block that doubles while
// short and then grows by half its size, so that a long group costs amortised constant time per insertion.
// Blocks of four and eight pointers come from pools of their own, the others from the heap.
#pragma once

#include <cstdint>
#include <cstring>
#include <utility>

class CPrgElement;

class CPrgElementList {
public:
    static constexpr std::int64_t kInPlace = 2;

    CPrgElementList() = default;
    ~CPrgElementList() { Free(); }
    CPrgElementList(const CPrgElementList&) = delete;
    CPrgElementList& operator=(const CPrgElementList&) = delete;

    std::int64_t GetCount() const { return m_count; }
    std::int64_t GetCapacity() const { return m_capacity; }
    CPrgElement* const* GetData() const { return m_capacity > kInPlace ? m_block : m_inPlace; }
    CPrgElement* GetAt(std::int64_t index) const { return GetData()[index]; }

    // Inserts count pointers at the index (0 to the count). A reader's append of one into room takes no
    // call: a load places each line's element so.
    void Insert(std::int64_t index, CPrgElement* const* elements, std::int64_t count) {
        if (count == 1 && index == m_count && m_count < m_capacity) {
            Data()[m_count++] = elements[0];
            return;
        }
        InsertIntoGap(index, elements, count);
    }
    // Appends count (at least 1) slots and gives the first, for the caller to fill before the list is
    // read. Slots that fit (a fresh operand group's one or two) are given without a call.
    CPrgElement** AppendSlots(std::int64_t count) {
        if (m_count + count > m_capacity) return OpenGap(m_count, count);
        CPrgElement** slots = Data() + m_count;
        m_count += static_cast<std::uint32_t>(count);
        return slots;
    }
    // Removes count pointers from first on (a range within the list); an emptied list gives up its block.
    void Remove(std::int64_t first, std::int64_t count);
    // Empties the list and gives up its block. Inline, as Swap: every group that goes does both, and most
    // groups hold their one or two elements in place.
    void Free() {
        if (m_capacity > kInPlace) GiveUpBlock();
        m_count = 0;
        m_capacity = kInPlace;
        m_inPlace[0] = m_inPlace[1] = nullptr;
    }
    // Exchanges the contents of the two lists.
    void Swap(CPrgElementList& other) {
        std::swap(m_count, other.m_count);
        std::swap(m_capacity, other.m_capacity);
        // The bytes of the union, whichever of its members each list uses.
        CPrgElement* held[kInPlace];
        std::memcpy(held, m_inPlace, sizeof held);
        std::memcpy(m_inPlace, other.m_inPlace, sizeof held);
        std::memcpy(other.m_inPlace, held, sizeof held);
    }

private:
    // Gives the block back to where it came from.
    void GiveUpBlock();
    // Insert's general case: the pointers copied into a gap opened for them.
    void InsertIntoGap(std::int64_t index, CPrgElement* const* elements, std::int64_t count);
    CPrgElement** Data() { return m_capacity > kInPlace ? m_block : m_inPlace; }
    // Moves the pointers from index on by count places, growing the block when needed: the first slot of
    // the gap left.
    CPrgElement** OpenGap(std::int64_t index, std::int64_t count);

    std::uint32_t m_count = 0;
    std::uint32_t m_capacity = kInPlace;
    union {
        CPrgElement* m_inPlace[kInPlace] = {};
        CPrgElement** m_block;
    };
};
